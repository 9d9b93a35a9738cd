/*
 * Checks the Engine, fed in blocks, against plain::Engine, fed one sample at a time. Both get the
 * same Params, the same calls in the same order and the same narration; render runs each over its
 * own copy of the audio, and differenceDb measures how far apart the results are. One test makes a
 * fresh pair of engines per case, the other keeps one pair through a series of settings so that
 * state carries over.
 */
#include "PlainChain.h"
#include "Signals.h"
#include "dsp/Engine.h"
#include "dsp/MasterSettings.h"

#include <gtest/gtest.h>

#include <utility>

namespace strip::test
{
namespace
{
using Channels = std::vector<Signal>;

// Cuts the audio into random blocks of 1 to largestBlock samples and processes them in place. The
// fixed seed repeats the same cuts on each run, and a largestBlock of 1 gives single samples. Mono
// leaves the second pointer null.
template <typename Chain>
Channels render (Chain& chain, Channels audio, std::size_t largestBlock)
{
    std::mt19937 random (11);

    for (std::size_t start = 0; start < audio[0].size();)
    {
        const auto length = std::min (1 + random() % largestBlock, audio[0].size() - start);
        std::array<float*, 2> pointers {};

        for (std::size_t c = 0; c < audio.size(); ++c)
            pointers[c] = audio[c].data() + start;

        chain.process (pointers.data(), static_cast<int> (audio.size()), static_cast<int> (length));
        start += length;
    }

    return audio;
}

/** How far below the signal the difference between the two lies, over every channel. */
double differenceDb (const Channels& a, const Channels& b)
{
    double signal = 0.0, difference = 0.0;

    for (std::size_t c = 0; c < a.size(); ++c)
        for (std::size_t i = 0; i < a[c].size(); ++i)
        {
            signal += static_cast<double> (a[c][i]) * a[c][i];
            difference += (static_cast<double> (a[c][i]) - b[c][i]) * (static_cast<double> (a[c][i]) - b[c][i]);
        }

    // Divides by the energy of `a`, so the reference goes first. The tiny addend keeps the
    // logarithm finite when the two are identical.
    return powerToDb (difference / signal + 1.0e-30);
}

// The engine is built for speed: in blocks, with its own transforms, logarithms and sums. A plain evaluation of every
// formula, sample by sample, must still hear the same master.
TEST (Engine, MatchesAPlainSampleBySampleEvaluation)
{
    const struct
    {
        const char* what;
        double sampleRate;
        int channels;
        Params params;
        bool seeded;
    } cases[] {
        { "the engine's own settings", 44100.0, 1, { .declickAmt = 10.0 }, false },
        { "a master's", 48000.0, 2, bv::paramsFor ({ .declickAmt = 10.0 }), true },
        { "a heavy master's with the de-esser", 96000.0, 2,
          bv::paramsFor ({ .declickAmt = 9.0, .compAmount = 3, .deessOn = true, .deessHz = 4000.0, .ceiling = -12.0 }),
          true },
        { "the expander with inputs and outputs gained",
          44100.0,
          2,
          { .inputGainDb = 4.0, .makeupDb = 2.0, .gateThreshold = -30.0, .outputGainDb = -2.0, .volumeOn = true },
          false },
        { "the de-esser soloed", 48000.0, 1, { .deessSolo = true }, false },
    };

    for (const auto& [what, sampleRate, channels, params, seeded] : cases)
    {
        SCOPED_TRACE (what);
        Channels input;

        // The seed changes only the room noise: both channels of a stereo case carry the same
        // speech and clicks.
        for (int c = 0; c < channels; ++c)
            input.push_back (narration (8.0, sampleRate, static_cast<unsigned> (c + 1)));

        Engine engine;
        engine.params = params;
        engine.prepare (sampleRate, channels);

        plain::Engine reference;
        reference.params = params;
        reference.prepare (sampleRate, channels);

        if (seeded)
        {
            engine.seedLeveler (-27.0, -40.0);
            reference.seedLeveler (-27.0, -40.0);
        }

        // The outputs are compared index by index with no realignment, so the check below relies
        // on equal delays too.
        EXPECT_EQ (engine.latency(), reference.latency());
        // At -90 dB the error holds a billionth of the reference's energy.
        EXPECT_LT (differenceDb (render (reference, input, 1), render (engine, input, 3000)), -90.0);
    }
}
TEST (Engine, MatchesAPlainEvaluationAcrossChangesOfItsSettings)
{
    constexpr double sampleRate = 48000.0;
    // Each step replaces the whole Params, so a setting made in one step doesn't linger in the
    // next unless it is named again.
    const Params steps[] {
        {},
        bv::paramsFor ({ .declickAmt = 10.0, .deessOn = true }),
        { .declickOn = false, .compKneeDb = 0.0, .gateHoldMs = 700.0, .deessSolo = true, .limiterHoldMs = 300.0 },
        { .denoiseOn = false, .compRatio = 0.5, .gateRatio = 0.5, .deessHz = 30000.0, .ceiling = -9.0 },
        { .declickAmt = 10.0, .inputGainDb = 6.0, .gateMode = 1, .deessOn = true, .deessHz = 500.0, .raw = true },
        { .declickAmt = 10.0, .levelerTarget = -30.0, .volumeOn = true, .volumeTarget = -16.0 },
    };

    Engine engine;
    plain::Engine reference;
    Channels expected (2), output (2);

    for (bool first = true; const auto& params : steps)
    {
        engine.params = reference.params = params;

        // Only the first step prepares; later ones update the coefficients of running engines, so
        // history from the previous settings stays in play.
        if (std::exchange (first, false))
        {
            engine.prepare (sampleRate, 2);
            reference.prepare (sampleRate, 2);
        }
        else
        {
            engine.updateCoefficients();
            reference.updateCoefficients();
        }

        // The last step, with its target of -30, comes through here, which also compares the
        // engines after a seed followed by a reset.
        if (params.levelerTarget < -25.0)
        {
            engine.seedLeveler (-35.0, -50.0);
            reference.seedLeveler (-35.0, -50.0);
            engine.reset();
            reference.reset();
        }

        const Channels input { narration (3.0, sampleRate, 1), narration (3.0, sampleRate, 2) };
        const auto expectedPart = render (reference, input, 1), part = render (engine, input, 3000);

        for (std::size_t c = 0; c < 2; ++c)
        {
            expected[c].insert (expected[c].end(), expectedPart[c].begin(), expectedPart[c].end());
            output[c].insert (output[c].end(), part[c].begin(), part[c].end());
        }
    }

    // Judged over the six parts joined, 18 seconds per channel.
    EXPECT_LT (differenceDb (expected, output), -90.0);
}
} // namespace
} // namespace strip::test
