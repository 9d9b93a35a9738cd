/*
 * Feeds made-up timestamps to the pacer and made-up refresh rates to the rate rule, so neither
 * test needs a display or waits in real time. The pacer is asked once per simulated frame and its
 * yes answers are counted; the rate rule is checked against a table.
 */
#include "ui/controls/FrameTimer.h"

#include <gtest/gtest.h>

#include <limits>

namespace bv::test
{
namespace
{
TEST (FramePacer, KeepsItsRateOnAnyDisplayWhoseFramesComeUnevenly)
{
    constexpr double spanMs = 10'000.0;

    struct Case
    {
        double displayMs, wantedMs;
    };

    for (const auto [displayMs, wantedMs] :
         { Case { 16, 16 }, { 16, 33 }, { 10, 16 }, { 10, 33 }, { 6.9, 16 }, { 16.7, 16 }, { 33, 16 } })
    {
        FramePacer pacer (wantedMs);
        int picked = 0;

        // The first frame comes after a long stall, which is not made up for.
        for (int frame = 0; frame * displayMs < spanMs; ++frame)
            picked += pacer.isDue (5000.0 + frame * displayMs + (frame % 2 == 0 ? 1.0 : -1.0)) ? 1 : 0;

        // The slower of the two periods sets the count, since a pacer cannot pick frames that the
        // display does not have: 16 on 10 gives 10,000 / 16 = 625, and 16 on 33 gives about 303.
        EXPECT_NEAR (picked, spanMs / std::max (displayMs, wantedMs), 2.0) << displayMs << " for " << wantedMs;
    }
}

TEST (FrameRate, FollowsTheDisplayUpToSixtyAndTakesSixtyWhereItSaysNothingUseful)
{
    struct Case
    {
        std::optional<double> reportedHz;
        double expectedHz;
    };

    for (const auto [reportedHz, expectedHz] : { Case { 60.0, 60.0 },
                                                 { 59.94, 59.94 },
                                                 { 30.0, 30.0 },
                                                 { 144.0, 60.0 },
                                                 { std::nullopt, 60.0 },
                                                 { 0.0, 60.0 },
                                                 { -1.0, 60.0 },
                                                 { std::numeric_limits<double>::quiet_NaN(), 60.0 },
                                                 { std::numeric_limits<double>::infinity(), 60.0 } })
        EXPECT_EQ (frameRateFor (reportedHz), expectedHz) << reportedHz.value_or (-2.0);
}
} // namespace
} // namespace bv::test
