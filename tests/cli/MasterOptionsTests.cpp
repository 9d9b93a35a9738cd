/*
 * Applies words of the form `key=value` one after another to default `MasterSettings`, then
 * compares the whole struct, so that a word which also changed another field would fail.
 */
#include "cli/MasterOptions.h"

#include <gtest/gtest.h>

namespace bv::cli
{
namespace
{
TEST (MasterOptions, EachKeySetsItsOwnFieldAndTheLastWordHolds)
{
    // Fields not named in a case are expected at their defaults. Amounts become whole numbers
    // within limits: 2.5 gives 3, -0.7 gives 0 and 1e300 the largest int. For a switch, -1 means
    // on and an empty value off.
    const std::pair<const char*, MasterSettings> cases[] {
        { "roll=1 rollHz=100 dc=0 dcAmt=2",
          { .rollOffOn = true, .rollOffHz = 100, .declickOn = false, .declickAmt = 2 } },
        { "nr=0 nrDb=3 deess=-1 deessHz=7e3",
          { .denoiseOn = false, .denoiseDb = 3, .deessOn = true, .deessHz = 7000 } },
        { "comp=0 cAmt=2.5 deessAmt=4", { .compOn = false, .compAmount = 3, .deessAmt = 4 } },
        { "gate=0 gLevel=-30 gAmt=5", { .gateOn = false, .gateLevel = -30, .gateAmount = 5 } },
        { "vol=0 target=-19dB", { .volumeOn = false, .target = -19 } },
        { "lim= ceiling=-1 ceiling=-6", { .limiterOn = false, .ceiling = -6 } },
        { "roll=yes cAmt=-0.7", { .compAmount = 0 } },
        { "cAmt=1e300", { .compAmount = std::numeric_limits<int>::max() } },
    };

    for (const auto& [arguments, expected] : cases)
    {
        MasterSettings settings;
        juce::String error;

        for (const auto& argument : juce::StringArray::fromTokens (arguments, false))
            EXPECT_TRUE (applyMasterOption (settings, argument, error)) << error;

        EXPECT_EQ (settings, expected) << arguments;
    }
}
} // namespace
} // namespace bv::cli
