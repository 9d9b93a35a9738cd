/*
 * Runs the whole engine over synthetic narration and checks promises that no single stage can
 * show: pinned levels and latency, identical bits for any block size, no allocation after
 * preparation, and clean switching of stages and settings. The helpers set params first and then
 * either prepare the engine or only update its coefficients, which keeps the audio it holds. They
 * take signals by value and process that copy in place, so an input can be reused for a second
 * engine. Where two runs are compared, it is mostly with exact equality. Output lags input by
 * latency(), which depends on the stages that are on.
 */
#include "Stages.h"
#include "dsp/Engine.h"
#include "dsp/MasterSettings.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace strip::test
{
namespace
{
using Stereo = std::array<Signal, 2>;

// Stages not named here keep their defaults. The delay test below compares samples exactly, so it
// also fails if one of those defaults starts to alter the audio.
constexpr Params everythingOff {
    .declickOn = false, .denoiseOn = false, .levelerOn = false, .compOn = false, .gateOn = false, .limiterOn = false
};

Stereo stereoNarration (double seconds, double sampleRate = rate)
{
    // Different seeds make the channels differ, so a mix-up of left and right cannot go unnoticed.
    return { narration (seconds, sampleRate, 1), narration (seconds, sampleRate, 2) };
}

void prepare (Engine& engine, const Params& params, int channels, double sampleRate = rate)
{
    engine.params = params;
    engine.prepare (sampleRate, channels);
}

void change (Engine& engine, const Params& params)
{
    // Unlike prepare above, this leaves the delay lines and envelopes running, as a change of
    // settings during playback does.
    engine.params = params;
    engine.updateCoefficients();
}

Signal run (Engine& engine, Signal signal)
{
    engine.process (std::array { signal.data() }.data(), 1, static_cast<int> (signal.size()));
    return signal;
}

/** In blocks of random sizes, empty ones among them. */
Stereo run (Engine& engine, Stereo audio, std::size_t largestBlock)
{
    std::mt19937 random (5);

    for (std::size_t start = 0; start < audio[0].size();)
    {
        // Lengths run from 0 to largestBlock inclusive, and the fixed seed makes them the same on
        // each run. An empty block leaves start where it is, and the loop just draws again.
        const auto length = std::min (random() % (largestBlock + 1), audio[0].size() - start);
        engine.process (std::array { &audio[0][start], &audio[1][start] }.data(), 2, static_cast<int> (length));
        start += length;
    }

    return audio;
}

Signal delayed (Signal signal, int samples)
{
    // shift_right returns where the moved samples now begin, so the fill blanks exactly the gap.
    // If the delay is as long as the signal or longer, that is the end and the whole signal
    // becomes silence.
    std::fill (signal.begin(), std::shift_right (signal.begin(), signal.end(), samples), 0.0f);
    return signal;
}

// The levels come from a plain sample-by-sample evaluation of the chain. They pin its sound: a change to them is a
// change to every master.
TEST (Engine, SoundsAsItAlwaysHas)
{
    // The latency follows from the sample rate: at 48 kHz 14848 for de-click, 2048 for denoise,
    // 1992 for the gate and two times 240 for compressor and limiter make 19368. The eight levels
    // are taken over 0.3 s each, at 0.5 s, 1.3 s and so on up to 6.1 s.
    const struct
    {
        double sampleRate;
        Params params;
        int latency;
        std::array<double, 8> levelsDb;
    } cases[] {
        { 44100.0,
          bv::paramsFor ({ .declickAmt = 10.0 }),
          19167,
          { -28.6345, -24.7949, -21.3338, -69.9591, -12.5418, -16.9353, -20.6572, -77.2351 } },
        { 48000.0, {}, 19368, { -28.0018, -24.7554, -21.4266, -70.3831, -12.9114, -15.8912, -20.0257, -72.7878 } },
        { 96000.0,
          bv::paramsFor ({ .compAmount = 3, .deessOn = true, .deessHz = 3000.0, .ceiling = -15.0 }),
          38736,
          { -28.5000, -24.5371, -23.0309, -69.4822, -21.5257, -21.4851, -25.6966, -73.1578 } },
    };

    for (const auto& [sampleRate, params, latency, levelsDb] : cases)
    {
        SCOPED_TRACE (sampleRate);
        Engine engine;
        prepare (engine, params, 2, sampleRate);
        engine.seedLeveler (-26.0, -36.0);
        const auto output = run (engine, stereoNarration (7.0, sampleRate), 4096);

        EXPECT_EQ (engine.latency(), latency);

        for (double start = 0.5; const auto expectedDb : levelsDb)
        {
            EXPECT_NEAR (levelDb (output[0], start, start + 0.3, sampleRate), expectedDb, 0.001) << start << " s in";
            start += 0.8;
        }
    }
}

TEST (Engine, GivesTheSameBitsWhateverTheBlockSizeAndAfterAReset)
{
    const auto input = stereoNarration (4.0);

    for (const auto& params : { bv::paramsFor ({ .declickAmt = 10.0, .deessOn = true, .ceiling = -15.0 }),
                                Params { .inputGainDb = 3.0, .makeupDb = 2.0, .outputGainDb = -1.0 } })
    {
        Engine engine;
        prepare (engine, params, 2);
        // Given once only, so the runs after a reset match just if reset puts the leveler back on
        // its seed.
        engine.seedLeveler (-30.0, -40.0);
        const auto expected = run (engine, input, 1'000'000);
        const auto results = [&] {
            return std::array { engine.monitor.rmsDb(), engine.monitor.peakDb(), engine.monitor.floorDb() };
        };
        const auto expectedResults = results();

        for (const std::size_t largestBlock : { 3, 700 })
        {
            engine.reset();
            // The monitor is told separately to start over; its figures must then come out
            // identical as well.
            engine.monitor.requestReset();
            EXPECT_TRUE (run (engine, input, largestBlock) == expected) << "blocks of up to " << largestBlock;
            EXPECT_EQ (results(), expectedResults);
        }
    }
}

TEST (Engine, SettlingLeavesItWhereProcessingWouldHave)
{
    const auto before = narration (3.8), after = narration (1.0, rate, 3);
    const auto halved = [] (float* const* channels, int numChannels, int numSamples)
    {
        for (int c = 0; c < numChannels; ++c)
            std::transform (channels[c], channels[c] + numSamples, channels[c], [] (float x) { return 0.5f * x; });
    };

    const struct
    {
        const char* what;
        int engineChannels, inputChannels;
        Params params;
        bool withPrelude;
    } cases[] {
        { "mono", 1, 1, bv::paramsFor ({ .deessOn = true }), false },
        { "stereo, with a filter in front", 2, 2, bv::paramsFor ({ .declickAmt = 10.0 }), true },
        { "stereo from one channel", 2, 1, {}, false },
        { "raw, which hears only the dry path", 1, 1, Params { .raw = true }, false },
    };

    for (const auto& [what, engineChannels, inputChannels, params, withPrelude] : cases)
    {
        SCOPED_TRACE (what);
        Engine processed, settled;

        for (auto* engine : { &processed, &settled })
        {
            prepare (*engine, params, engineChannels);
            engine->seedLeveler (-30.0, -40.0);
        }

        auto left = before, right = narration (3.8, rate, 2);
        const std::array channels { left.data(), right.data() };
        // Has to come before the lines below, which halve the same buffers and then process them
        // in place. It also relies on settle leaving its input as it was, since the other engine
        // is fed from it next.
        settled.settle ({ channels.data(), static_cast<std::size_t> (inputChannels) }, before.size(),
                        withPrelude ? Engine::Prelude (halved) : Engine::Prelude {});

        if (withPrelude)
            halved (channels.data(), inputChannels, static_cast<int> (before.size()));

        processed.process (channels.data(), inputChannels, static_cast<int> (before.size()));

        // The follow-up is longer than the latency, so the comparison covers both the tail still
        // held in the delays and new audio shaped by the settled state.
        EXPECT_TRUE (run (settled, after) == run (processed, after));
        EXPECT_EQ (settled.monitor.rmsDb(), processed.monitor.rmsDb());
        EXPECT_EQ (settled.monitor.floorDb(), processed.monitor.floorDb());
    }
}

TEST (Engine, AllocatesNothingOncePrepared)
{
    auto [left, right] = stereoNarration (4.0);
    Engine engine;
    prepare (engine, everythingOff, 2);

    // Counting starts after a preparation with the stages off. Switching them on later, or asking
    // for a hold of 9999 ms, must therefore fit into buffers that already exist.
    const bv::test::AllocationCounter allocations;

    for (const auto& params :
         { bv::paramsFor ({ .declickAmt = 10.0, .deessOn = true }),
           Params { .gateHoldMs = 9999.0, .deessSolo = true, .limiterHoldMs = 9999.0, .raw = true } })
    {
        change (engine, params);
        engine.seedLeveler (-25.0, -35.0);
        engine.process (std::array { left.data(), right.data() }.data(), 2, static_cast<int> (left.size()));
        engine.clearLevelerSeed();
        engine.reset();
    }

    EXPECT_EQ (allocations.count(), 0);
}

TEST (Engine, OnlyDelaysWhenRawOrWithEverythingOff)
{
    // Louder than full scale, so a clip or a limiter left in the path would break the exact match.
    // The raw cases also show that output gain does not reach the dry signal.
    const auto tooLoud = noise (1.0, 6.0);

    for (const auto& params :
         { everythingOff, Params { .outputGainDb = -6.0, .raw = true }, Params { .declickOn = false, .raw = true } })
    {
        Engine engine;
        prepare (engine, params, 1);

        EXPECT_TRUE (run (engine, tooLoud) == delayed (tooLoud, engine.latency()));
        EXPECT_EQ (engine.monitor.windows > 0, ! params.raw);
    }
}

TEST (Engine, TakesSettingsBeforeItIsPrepared)
{
    const auto params = bv::paramsFor ({ .declickOn = false, .deessOn = true });
    const auto input = narration (1.0);

    Engine early, plain;
    change (early, params);
    // An engine that is not prepared passes audio through untouched but keeps the settings it was
    // given.
    EXPECT_TRUE (run (early, input) == input);
    early.prepare (rate, 1);
    prepare (plain, params, 1);

    EXPECT_TRUE (run (early, input) == run (plain, input));
}

TEST (Engine, ProcessesOnlyTheChannelsThatItWasPreparedForAndGiven)
{
    const auto input = stereoNarration (1.0);
    Engine mono, stereo;
    prepare (mono, {}, 1);
    prepare (stereo, {}, 2);

    const auto output = run (mono, input, 512);
    EXPECT_TRUE (output[1] == input[1]);
    // A stereo engine fed one channel must treat it as a mono engine does, and the two sides also
    // differ in block size.
    EXPECT_TRUE (output[0] == run (stereo, input[0]));
}

TEST (Engine, ASeedCorrectsFromTheFirstSampleUntilItIsCleared)
{
    auto params = everythingOff;
    params.levelerOn = true;
    Engine engine;
    prepare (engine, params, 1);

    const auto firstGainDb = [&]
    {
        engine.reset();
        // The sample at index latency() is the first input sample coming out, before the leveler
        // has heard enough to move. Adding 30 dB takes out the input level, which leaves the gain:
        // a seed of -30 dB against a target of -20.5 dB gives 9.5 dB.
        return gainToDb (run (engine, steady (0.1, -30.0))[static_cast<std::size_t> (engine.latency())]) + 30.0;
    };

    engine.seedLeveler (-30.0, -40.0);
    EXPECT_NEAR (firstGainDb(), 9.5, 0.01);
    engine.seedLeveler (-60.0, -70.0);
    EXPECT_NEAR (firstGainDb(), params.levelerMaxDb, 0.01);
    engine.clearLevelerSeed();
    EXPECT_NEAR (firstGainDb(), 0.0, 0.01);
}

TEST (Engine, AStageSwitchedBackOnDoesNotReplayWhatItHeld)
{
    for (const auto stageOn : { &Params::declickOn, &Params::denoiseOn })
    {
        auto params = everythingOff;
        params.*stageOn = true;
        Engine engine;
        prepare (engine, params, 1);
        run (engine, speech (0.5));

        change (engine, everythingOff);
        // Long enough to flush the delays that run whatever is switched on, about 52 ms. Any sound
        // after the stage returns can then come only from its own buffers.
        run (engine, silence (0.1));
        change (engine, params);

        EXPECT_TRUE (run (engine, silence (0.5)) == silence (0.5));
    }
}

TEST (Engine, GlidesToANewGainAndClipsToALoweredCeilingAtOnce)
{
    auto params = everythingOff;
    params.limiterOn = true;
    Engine engine;
    prepare (engine, params, 1);
    run (engine, steady (0.2, -6.0));

    params.ceiling = -12.0;
    params.outputGainDb = -6.0;
    change (engine, params);
    const auto output = run (engine, steady (0.3, -6.0));

    // The audio in the delay is still at -6 dB and the output gain has barely moved, so only the
    // immediate clip can bring the first sample to -12 dB. By the end the limiter holds -12 dB and
    // the gain takes off its full 6 dB.
    EXPECT_NEAR (gainToDb (output.front()), -12.0, 0.01);
    EXPECT_NEAR (gainToDb (output.back()), -18.0, 0.01);
}

TEST (Engine, TakesTheRoomDownHoweverTheAudioOpens)
{
    // The three inputs open differently but line up from 1.5 s on: speech from 5 to 7 s, then a
    // pause until 9 s. Output lags by less than half a second, so both windows measured below stay
    // inside their section.
    const auto phrases = joined ({ speech (2.0), silence (1.5), speech (2.0), silence (2.0) });

    const std::pair<const char*, Signal> cases[] {
        { "on a pause", mixed (noise (9.0, -60.0), phrases, samplesIn (1.5)) },
        { "on speech", mixed (noise (9.0, -60.0), joined ({ speech (1.5), phrases })) },
        { "on digital silence", joined ({ silence (0.5), mixed (noise (8.5, -60.0), phrases, samplesIn (1.0)) }) },
    };

    for (const auto& [opening, input] : cases)
    {
        for (const auto declickOn : { true, false })
        {
            SCOPED_TRACE (testing::Message() << opening << ", de-click " << declickOn);
            auto params = everythingOff;
            params.declickOn = declickOn;
            params.denoiseOn = true;
            Engine engine;
            prepare (engine, params, 1);

            const auto output = run (engine, input), dry = delayed (input, engine.latency());
            EXPECT_NEAR (gainDbOver (8.0, 9.0, output, dry), -11.4, 0.6);
            EXPECT_NEAR (gainDbOver (5.5, 7.0, output, dry), 0.0, 0.1);
        }
    }
}
} // namespace
} // namespace strip::test
