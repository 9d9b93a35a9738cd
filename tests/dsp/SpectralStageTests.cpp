/*
 * Runs synthetic takes through the DeClick and Denoise stages and checks how the output differs
 * from the input. Gains are measured over short windows placed where a click, a tone, a burst or
 * bare noise is known to lie. Some cases also demand that samples come through unchanged.
 */
#include "Stages.h"
#include "dsp/DeClick.h"
#include "dsp/Denoise.h"

#include <gtest/gtest.h>

namespace strip::test
{
namespace
{
/** Speech from 1 to 4 s, with room tone before and after it, and a click somewhere. */
Signal takeWithClick (double clickSeconds, double clickDb, double sampleRate = rate)
{
    auto take = mixed (noise (6.0, -66.0, 1, sampleRate), speech (3.0, sampleRate), samplesIn (1.0, sampleRate));
    return mixed (take, noise (0.001, clickDb, 3, sampleRate), samplesIn (clickSeconds, sampleRate));
}

TEST (DeClick, RepairsAClickInAPauseAndTouchesNothingElse)
{
    for (const auto sampleRate : { 44100.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto input = takeWithClick (5.0, -30.0, sampleRate);
        const auto output = through<DeClick> ({}, input, sampleRate);

        EXPECT_LT (gainDbOver (5.0, 5.001, output, input, sampleRate), -10.0);

        // Finds the first changed sample from the front and the end of the last one from the back;
        // both must fall within 40 ms of the click. If nothing had changed they would land at 6 s
        // and 0 s, and fail.
        const auto from = std::ranges::mismatch (input, output).in1 - input.begin();
        const auto to = std::mismatch (input.rbegin(), input.rend(), output.rbegin()).first.base() - input.begin();
        EXPECT_NEAR (static_cast<double> (from) / sampleRate, 5.0, 0.04);
        EXPECT_NEAR (static_cast<double> (to) / sampleRate, 5.0, 0.04);
    }
}

TEST (DeClick, RepairsOnlyWhatItsSettingsAndTheAudioAroundAllow)
{
    const struct
    {
        const char* what;
        double clickSeconds, clickDb;
        Params params;
        bool repaired;
    } cases[] {
        { "while it is still learning the levels", 0.5, -30.0, { .declickAmt = 10.0, .declickQuietDb = -99.0 }, false },
        { "in speech", 2.5, -6.0, {}, false },
        { "in speech, with no quiet asked for", 2.5, -6.0, { .declickQuietDb = -99.0 }, true },
        { "faint, at the least amount", 5.0, -40.0, { .declickAmt = 1.0 }, false },
        { "faint, at the greatest", 5.0, -40.0, { .declickAmt = 10.0 }, true },
    };

    for (const auto& [what, clickSeconds, clickDb, params, repaired] : cases)
    {
        const auto input = takeWithClick (clickSeconds, clickDb);
        const auto output = through<DeClick> (params, input);
        // Compared with exactly 0.0: a click counts as left alone only if its measured level
        // hasn't moved at all.
        EXPECT_EQ (gainDbOver (clickSeconds, clickSeconds + 0.001, output, input) != 0.0, repaired) << what;
    }
}

TEST (Denoise, TakesTheRoomDownByTheAmountAskedAndLeavesAClearToneAlone)
{
    const auto input = mixed (noise (5.0, -60.0), tone (1.0, -20.0, 1000.0), samplesIn (4.0));

    for (const auto reductionDb : { 6.0, 20.0 })
    {
        const auto output = through<Denoise> ({ .denoiseDb = reductionDb }, input);
        // Accepts 90 to 100 percent of the reduction: -18 to -20 dB when 20 is asked for.
        EXPECT_NEAR (gainDbOver (3.0, 3.9, output, input), -0.95 * reductionDb, 0.05 * reductionDb);
        EXPECT_NEAR (gainDbOver (4.1, 4.9, output, input), 0.0, 0.01);
    }

    // A reduction of zero or less, or a denoiseSnrDb of -60, must give back the input sample for
    // sample.
    for (const auto& params :
         { Params { .denoiseDb = 0.0 }, Params { .denoiseDb = -6.0 }, Params { .denoiseSnrDb = -60.0 } })
        EXPECT_TRUE (through<Denoise> (params, input) == input);
}

TEST (Denoise, LiftsAtOnceAndDeepensGradually)
{
    const auto input = mixed (noise (5.0, -60.0), noise (0.5, -25.0, 2), samplesIn (3.0));
    const auto output = through<Denoise> ({}, input);

    // The burst lasts from 3.0 to 3.5 s. Its first 10 ms must pass almost untouched, about 0.1 s
    // after its end the reduction is only partly back, and from 0.5 s after it exceeds 11 dB.
    EXPECT_NEAR (gainDbOver (3.0, 3.01, output, input), 0.0, 0.2);
    EXPECT_NEAR (gainDbOver (3.59, 3.61, output, input), -7.0, 1.5);
    EXPECT_LT (gainDbOver (4.0, 4.5, output, input), -11.0);
}

TEST (Denoise, NeverLearnsASoundFarAboveTheKnownNoise)
{
    // After 20 seconds the hiss is the quietest thing that the stage remembers.
    const auto input = joined ({ noise (2.0, -70.0), noise (26.0, -40.0) });
    // The hiss starts at 2 s, 30 dB above the noise before it, and must still pass at full level
    // 25 s later.
    EXPECT_NEAR (gainDbOver (27.0, 27.9, through<Denoise> ({}, input), input), 0.0, 0.1);
}
} // namespace
} // namespace strip::test
