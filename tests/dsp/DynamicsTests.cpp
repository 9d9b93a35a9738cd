/*
 * Feeds the leveler, compressor, gate and limiter short synthetic signals, one stage at a time,
 * and compares output with input in dB at chosen moments. The leveler is driven directly through
 * its fields, the other three through a helper that takes a Params. Output is read on the input's
 * own time scale, so a gain that moves before the audio does shows up as look-ahead. The expected
 * figures can be worked out by hand from the curves and time constants; the guarded leveler is
 * instead held against the plain chain, sample by sample.
 */
#include "PlainChain.h"
#include "Stages.h"
#include "dsp/Compressor.h"
#include "dsp/Gate.h"
#include "dsp/Leveler.h"
#include "dsp/Limiter.h"

#include <gtest/gtest.h>

namespace strip::test
{
namespace
{
TEST (Leveler, RisesAtMostSixDbASecondToItsLimitAndHoldsInPauses)
{
    // With a target of -20.5 dB the first level asks for 40 dB of gain, so the leveler has to stop
    // at its limit of 24 dB. The -75 dB stretch lies under the freeze level of -70 dB set below,
    // so the gain must stand still through it.
    const auto input = joined ({ steady (6.0, -60.5), steady (1.0, -75.0), steady (2.0, -10.0) });
    auto output = input;

    Leveler leveler;
    leveler.freezeDb = -70.0;
    leveler.prepare (rate);
    runStage (leveler, std::array { output.data() }, output.size());

    EXPECT_NEAR (gainDbAt (1.0, output, input), 6.0, 0.1);
    // 24 dB at 6 dB a second take four seconds, and the rest of the time lets the rounded end of
    // the climb settle.
    EXPECT_NEAR (gainDbAt (5.9, output, input), 24.0, 0.001);
    EXPECT_NEAR (gainDbAt (6.9, output, input), gainDbAt (6.1, output, input), 1.0e-6);

    // Two seconds at -10 dB in nine make a mean of -16.5 dB.
    EXPECT_NEAR (gainDbAt (8.99, output, input), -4.0, 0.3);
}

TEST (Leveler, WithItsGuardHoldsInRoomToneUntilTheLevelsVaryAsSpeechDoes)
{
    const auto input = joined ({ noise (30.0, -60.0), speech (3.0) });

    for (const auto guard : { true, false })
    {
        SCOPED_TRACE (guard);
        Leveler leveler;
        leveler.guard = guard;
        leveler.prepare (rate);
        plain::Leveler expected;
        expected.guard = guard;
        expected.prepare (rate);

        std::vector<double> gains (input.size());

        for (std::size_t i = 0; i < input.size(); ++i)
        {
            const double power = static_cast<double> (input[i]) * input[i];
            gains[i] = leveler.process (power);
            // The tolerance scales with the gain, so it stays a relative error of one in a billion
            // whether the gain is 1 or 20.
            ASSERT_NEAR (gains[i], expected.process (power), 1.0e-9 * gains[i]) << i;
        }

        const auto gainDbAt = [&] (double seconds) { return gainToDb (gains[samplesIn (seconds)]); };
        // Exact equality is meant: a held gain never leaves its starting value of 1, which is 0 dB
        // to the bit, while any movement at all breaks it.
        EXPECT_EQ (gainDbAt (29.9) == 0.0, guard);
        EXPECT_GT (gainDbAt (29.9), guard ? -1.0 : 20.0);
        EXPECT_GT (gainDbAt (31.0), guard ? 0.5 : 10.0);
    }
}

TEST (Compressor, SettlesOnItsCurve)
{
    // The defaults used here are a threshold of -20.4 dB, a ratio of 2 and a knee of 14.7 dB. At
    // the threshold the knee gives slope times knee over 8. At -8.4 dB with a ratio of 4 the level
    // is 12 dB over, past the knee, so 0.75 * 12 = 9 dB come off. With make-up, 10 dB over gives
    // -5 + 4 = -1 dB.
    const struct
    {
        const char* what;
        Params params;
        double levelDb, gainDb;
    } cases[] {
        { "under the knee", {}, -28.0, 0.0 },
        { "at the threshold", {}, -20.4, -0.5 * 14.7 / 8.0 },
        { "over the knee", { .compRatio = 4.0 }, -8.4, -9.0 },
        { "just under a hard knee", { .compKneeDb = 0.0 }, -20.5, 0.0 },
        { "just over a hard knee", { .compKneeDb = -3.0 }, -19.4, -0.5 },
        { "with a ratio below 1", { .compRatio = 0.5 }, -6.0, 0.0 },
        { "with make-up", { .makeupDb = 4.0 }, -10.4, -1.0 },
        { "switched off", { .compOn = false, .makeupDb = 4.0 }, -6.0, 0.0 },
    };

    for (const auto& [what, params, levelDb, gainDb] : cases)
    {
        const auto input = steady (0.3, levelDb);
        EXPECT_NEAR (gainDbAt (0.25, through<Compressor> (params, input), input), gainDb, 0.001) << what;
    }
}

TEST (Compressor, FallsAndRisesAtTheirOwnSpeedsAndAheadOfTheAudio)
{
    // -0.4 dB is 20 dB over the threshold, so at a ratio of 2 the gain heads for -10 dB. The
    // checks below measure the distance left to -10 dB, and after the drop the distance left to 0
    // dB; each shrinks by a factor of e in one time constant.
    const auto input = joined ({ steady (0.2, -60.0), steady (1.0, -0.4), steady (0.3, -60.0) });
    const auto output = through<Compressor> ({ .compFallMs = 100.0, .compRiseMs = 20.0 }, input);
    const auto gainDb = [&] (double seconds) { return gainDbAt (seconds, output, input); };

    EXPECT_NEAR (gainDb (0.194), 0.0, 1.0e-6);
    EXPECT_LT (gainDb (0.199), -0.1);
    EXPECT_NEAR ((gainDb (0.35) + 10.0) / (gainDb (0.25) + 10.0), std::exp (-1.0), 0.001);
    EXPECT_NEAR (gainDb (1.24) / gainDb (1.22), std::exp (-1.0), 0.001);
}

TEST (Gate, SettlesOnItsCurveInBothModes)
{
    // The default ratio takes 5 dB off for each dB under the threshold of -38 dB, and 10 dB at most.
    const std::pair<double, double> gainsAtLevels[] { { -37.0, 0.0 }, { -39.0, -5.0 }, { -70.0, -10.0 } };

    for (const auto mode : { 0, 1 })
    {
        for (const auto& [levelDb, gainDb] : gainsAtLevels)
        {
            // The plain gate starts open, so a quiet signal needs enough time to close it fully
            // before the gain is read.
            const auto input = steady (1.5, levelDb);
            EXPECT_NEAR (gainDbAt (1.4, through<Gate> ({ .gateMode = mode }, input), input), gainDb, 0.001)
                << "mode " << mode << " at " << levelDb;
        }
    }
}

TEST (Gate, TheSmoothedModeIgnoresAClickButOpensForAWordAndHolds)
{
    // The 1 ms click is shorter than the 10 ms that a sound must last to count, the 50 ms word is
    // not. The word ends at 2.05 s, so a hold cut to 500 ms runs out near 2.55 s, where one of 600
    // ms would still keep the gate open at 2.6 s.
    const auto input = joined ({ steady (1.0, -60.0), steady (0.001, -10.0), steady (0.999, -60.0),
                                 steady (0.05, -10.0), steady (1.5, -60.0) });
    const auto output = through<Gate> ({ .gateHoldMs = 600.0 }, input);

    EXPECT_NEAR (gainDbAt (1.0005, output, input), -10.0, 0.01);
    EXPECT_GT (gainDbAt (2.0, output, input), -1.0);

    // The hold is half a second at most.
    EXPECT_NEAR (gainDbAt (2.54, output, input), 0.0, 0.001);
    EXPECT_LT (gainDbAt (2.6, output, input), -1.0);
}

TEST (Gate, TheRampedModeOpensAheadOfAWordAndClosesInAStraightLine)
{
    const auto input = joined ({ steady (1.0, -60.0), steady (0.1, -10.0), steady (0.5, -60.0) });
    const auto output =
        through<Gate> ({ .gateMode = 1, .gateAttackMs = 10.0, .gateHoldMs = 50.0, .gateReleaseMs = 200.0 }, input);

    // Opening starts 15 ms ahead of the word, at 0.985 s, and takes the 10 ms of the attack, so
    // 0.99 s is halfway. The word ends at 1.1 s and the hold at 1.15 s; from there 10 dB in 200 ms
    // make 2.5 dB by 1.2 s.
    const std::pair<double, double> gainsAtTimes[] { { 0.984, -10.0 }, { 0.99, -5.0 }, { 0.996, 0.0 }, { 1.149, 0.0 },
                                                     { 1.2, -2.5 },    { 1.3, -7.5 },  { 1.36, -10.0 } };

    for (const auto& [seconds, gainDb] : gainsAtTimes)
        EXPECT_NEAR (gainDbAt (seconds, output, input), gainDb, 0.1) << seconds << " s in";
}

TEST (Limiter, RampsDownAheadOfAPeakThenHoldsAndReleases)
{
    auto input = steady (0.6, -20.0);
    input[samplesIn (0.1)] = 1.0f;
    const auto output = through<Limiter> ({}, input);
    // Measured as linear loss, not in dB, because the limiter ramps and releases in linear gain:
    // the ramp is then a straight line and the release a pure exponential.
    const auto lostAt = [&] (double seconds) { return 1.0 - dbToGain (gainDbAt (seconds, output, input)); };
    const auto needed = 1.0 - dbToGain (-3.5);

    EXPECT_EQ (lostAt (0.0949), 0.0);
    EXPECT_NEAR (lostAt (0.0975), needed / 2.0, 0.005);
    EXPECT_NEAR (lostAt (0.1), needed, 1.0e-4);
    EXPECT_NEAR (lostAt (0.11), needed, 1.0e-4);
    EXPECT_NEAR (lostAt (0.14) / lostAt (0.12), std::exp (-1.0), 0.001);

    // Such a hold is far more samples than an int can count. It has to come down to a bounded one,
    // or the gain would still be reduced here.
    EXPECT_NEAR (gainDbAt (0.55, through<Limiter> ({ .limiterHoldMs = 1.0e12 }, input), input), 0.0, 0.001);
}

TEST (Limiter, KeepsWildAudioUnderTheCeilingWithoutClipping)
{
    const auto input = mixed (noise (1.0, -6.0), noise (0.01, 20.0, 2), samplesIn (0.5));
    const auto [lowest, highest] =
        std::ranges::minmax (through<Limiter> ({ .ceiling = -6.0, .limiterHoldMs = 0.0 }, input));

    // A clipped sample would lie on the ceiling itself.
    EXPECT_LT (std::max (-lowest, highest), 0.999995 * dbToGain (-6.0));
    // The lower bound keeps the test from passing on a limiter that simply turns everything down
    // too far.
    EXPECT_GT (std::max (-lowest, highest), 0.9999 * dbToGain (-6.0));
}
} // namespace
} // namespace strip::test
