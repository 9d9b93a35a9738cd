/*
 * Feeds made-up signals to `AcxMonitor` and compares its readings with levels and times known from
 * how the signals were put together. The cases centre on what counts towards the noise floor, with
 * digital silence and a constant offset as the hard ones. The last test holds the block form of
 * `process` against the form that takes one frame at a time.
 */
#include "Signals.h"
#include "dsp/AcxMonitor.h"
#include "dsp/RollOff.h"

#include <gtest/gtest.h>

namespace strip::test
{
namespace
{
// The left channel sets the length, so the right must be at least as long. The temporary array of
// pointers lives until the call returns.
void feed (AcxMonitor& monitor, const Signal& left, const Signal& right)
{
    monitor.process (std::array { left.data(), right.data() }.data(), 2, static_cast<int> (left.size()));
}

TEST (AcxMonitor, LeavesOutDigitalSilenceAndKeepsAnOffsetOutOfTheFloor)
{
    // With nothing measured, the levels read -200. The gap case lasts 2.8 s, of which the 1.2 s of
    // zeros are not counted, leaving 1.6 s. The offset sets the RMS at -30 while the floor stays
    // at the noise's -62, and 0.45 s counts as 0.4 s.
    const struct
    {
        const char* what;
        Signal signal;
        double rmsDb, floorDb, seconds;
    } cases[] {
        { "digital silence", silence (1.0), -200.0, -200.0, 0.0 },
        { "a gap of it", joined ({ noise (0.8, -62.0), silence (1.2), noise (0.8, -62.0) }), -62.0, -62.0, 1.6 },
        { "the faintest room", noise (0.8, -118.0), -118.0, -118.0, 0.8 },
        { "an offset", mixed (noise (2.0, -62.0), steady (2.0, -30.0)), -30.0, -62.0, 2.0 },
        { "less than half a second", noise (0.45, -40.0), -40.0, -40.0, 0.4 },
    };

    for (const auto& [what, signal, rmsDb, floorDb, seconds] : cases)
    {
        SCOPED_TRACE (what);
        AcxMonitor monitor;
        monitor.prepare (rate);
        feed (monitor, signal, signal);

        EXPECT_NEAR (monitor.rmsDb(), rmsDb, 0.1);
        EXPECT_NEAR (monitor.floorDb(), floorDb, 0.1);
        EXPECT_NEAR (monitor.seconds(), seconds, 1.0e-9);
    }
}

TEST (AcxMonitor, AFilterRingingOnThroughDigitalSilenceDoesNotPassForAQuietRoom)
{
    for (const auto cornerHz : { bv::RollOff::lowestCornerHz, 80.0, bv::RollOff::highestCornerHz })
    {
        // The filter works in place, and its decaying tail turns the start of the zeros into very
        // faint samples, which must not pull the floor down from -50.
        auto signal = joined ({ noise (1.0, -50.0), silence (2.0), noise (1.0, -50.0) });
        bv::RollOff (rate, cornerHz).process (std::array { signal.data() }.data(), 1, static_cast<int> (signal.size()));

        AcxMonitor monitor;
        monitor.prepare (rate);
        feed (monitor, signal, signal);
        EXPECT_NEAR (monitor.floorDb(), -50.0, 1.5) << cornerHz << " Hz";
    }
}

TEST (AcxMonitor, MeasuresABlockAsItDoesItsFramesOnceItHasBeenReset)
{
    const auto left = narration (3.0, 48000.0), right = noise (3.0, -50.0, 2, 48000.0);
    AcxMonitor byBlock, byFrame;
    byBlock.prepare (48000.0);
    byFrame.prepare (48000.0);

    // Loud noise goes in first, so that anything surviving the reset would show in the exact
    // comparisons at the end.
    feed (byBlock, noise (0.77, 0.0), noise (0.77, 0.0));
    byBlock.requestReset();
    feed (byBlock, left, right);

    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // Widened to double before the arithmetic. A frame of 0.6 and -0.4 gives a mean power of
        // 0.26, a peak of 0.6 and a mean of 0.1.
        const double l = left[i], r = right[i];
        byFrame.process ((l * l + r * r) / 2.0, std::max (std::abs (l), std::abs (r)), (l + r) / 2.0);
    }

    EXPECT_EQ (byBlock.rmsDb(), byFrame.rmsDb());
    EXPECT_EQ (byBlock.peakDb(), byFrame.peakDb());
    EXPECT_EQ (byBlock.floorDb(), byFrame.floorDb());
}
} // namespace
} // namespace strip::test
