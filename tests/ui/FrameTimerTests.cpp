#include "ui/controls/FrameTimer.h"

#include <gtest/gtest.h>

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

        EXPECT_NEAR (picked, spanMs / std::max (displayMs, wantedMs), 2.0) << displayMs << " for " << wantedMs;
    }
}
} // namespace
} // namespace bv::test
