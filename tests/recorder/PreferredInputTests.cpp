/*
 * Checks which name is picked as the input to prefer, from a list that grows between the checks.
 */
#include "recorder/Rules.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
TEST (PreferredInput, IsTheFirstRealInterfaceAndNeverAPluginEntry)
{
    juce::StringArray names {
        "PulseAudio Sound Server",
        "Rate Converter Plugin Using Speex Resampler",
        "JACK Audio Connection Kit",
        "Open Sound System",
        "Plugin for channel upmix (4,6,8)",
        "Built-in Microphone",
        "Studio Interface; USB Stream Output",
    };

    // None of these seven will do, the built-in microphone included, and the answer is then an
    // empty name.
    EXPECT_EQ (preferredInput (names), "");

    const juce::String card = "Studio Interface, USB Audio; Direct hardware device without any conversions";
    names.addArray (juce::StringArray { card, "Second Interface" });
    EXPECT_EQ (preferredInput (names), card);

    EXPECT_FALSE (isAlsaPlugin ("Default ALSA Output (currently PulseAudio Sound Server)"));
}
} // namespace
} // namespace bv::test
