/*
 * Feeds the meters constant values in steps of 10 ms and compares level and peak with the decibels
 * worked out by hand. Time passes only through the duration given with each block.
 */
#include "recorder/Meters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bv
{
namespace
{
/** Holds the left side at a value, in blocks of 10 ms. */
void feed (Meters& meters, float value, double seconds)
{
    // One sample stands for a whole block.
    const float* const left = &value;

    for (auto blocks = std::lround (seconds / 0.01); blocks > 0; --blocks)
        meters.meterBlock (&left, 1, 1, 0.01);
}
} // namespace

TEST (Meters, TheLevelRisesInATenthOfASecondAndFallsInSixTenths)
{
    Meters meters;
    feed (meters, 1.0f, 0.1);
    // 1 - 1/e is 0.632, about -3.98 dB.
    EXPECT_NEAR (meters.levelDb (0), 20.0 * std::log10 (1.0 - std::exp (-1.0)), 0.01);
    EXPECT_EQ (meters.levelDb (1), -100.0f);

    feed (meters, 1.0f, 2.0);
    // Counts as 10 ms of silence, which with the next 0.59 s makes up the 0.6 s of the fall.
    feed (meters, std::numeric_limits<float>::quiet_NaN(), 0.01);
    feed (meters, 0.0f, 0.59);
    EXPECT_NEAR (meters.levelDb (0), 20.0 * std::log10 (std::exp (-1.0)), 0.01);
}

TEST (Meters, APeakIsHeldThenFallsAndAResetStartsANewHold)
{
    Meters meters;
    feed (meters, -1.0f, 0.01);
    feed (meters, 0.0f, 1.49);
    EXPECT_EQ (meters.peakDb (0), 0.0f);

    // The hold of 1.5 s is over, and the peak falls by about 20 dB a second.
    feed (meters, 0.0f, 1.01);
    EXPECT_NEAR (meters.peakDb (0), -20.0f, 0.21f);

    meters.resetPeakHold();
    EXPECT_EQ (meters.peakDb (0), -100.0f);

    feed (meters, 0.01f, 0.01);
    feed (meters, 0.0f, 1.4);
    EXPECT_NEAR (meters.peakDb (0), -40.0f, 0.001f);
}
} // namespace bv
