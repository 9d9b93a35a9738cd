/*
 * Checks that durations hold when device and chapter differ in rate. One test records through a
 * rig and swaps the device for a faster one before the cut-off take is kept. The other calls
 * workSamplesFor a thousand times and looks at the sum, the extremes and the remainder, since an
 * error too small to see in one block adds up over many.
 */
#include "selftest/review/Review.h"

// Time stays true when the device runs at another rate than the chapter, or changes its rate under a take.

namespace bv::selftest
{
namespace
{

void aNewDeviceInMidTake (Report& report, const juce::File& folder)
{
    RecordingRig rig (folder);
    // The names are bound by position, so they depend on the order of the members in RecordingRig.
    auto& [chapter, recorder, device] = rig;
    device.start();
    recorder.punch (false);
    feedSine (device, 3.0);

    // The new device starts before the take is kept, so the recorder already knows a rate that is
    // not the take's. Three seconds at 44.1 kHz are 132300 samples; counted at 48 kHz they would
    // last only 2.76 seconds, outside the tolerance.
    recorder.audioDeviceStopped();
    FakeDevice (recorder, { .rate = interfaceRate }).start();
    recorder.keepCutOffTake();

    // The lower bound of 1 avoids a division by zero if the chapter has no rate.
    const auto seconds = static_cast<double> (chapter.length()) / std::max (chapter.rate, 1.0);
    report.check (isWithin (chapter.rate, fixtureRate, 1.0) && isWithin (seconds, 3.0, 0.1),
                  "three seconds read at 44.1 is three seconds of chapter after the device changes under it: {:.2f} s "
                  "at {}",
                  seconds, chapter.rate);
}

/** What a thousand device blocks of one size stand for at the chapter's rate. */
struct ThousandBlocks
{
    ThousandBlocks (int blockSize, double deviceRate)
    {
        for (int i = 0; i < 1000; ++i)
        {
            // carry takes the fraction of a sample from one block to the next. 512 samples at 48
            // kHz are 470.4 at 44.1, so lengths of 470 and 471 must mix to give 2352 over five
            // blocks.
            const auto length = workSamplesFor (blockSize, deviceRate, fixtureRate, carry);
            total += length;
            shortest = std::min (shortest, length);
            longest = std::max (longest, length);
        }
    }

    bool areAllExactly (int length) const noexcept { return shortest == length && longest == length && carry == 0.0; }

    int total = 0;
    int shortest = std::numeric_limits<int>::max();
    int longest = 0;
    double carry = 0.0;
};

void blockLengths (Report& report)
{
    const ThousandBlocks uneven (512, interfaceRate);
    // The tolerance of one sample covers a last fraction that is still in carry after the
    // thousandth block.
    report.check (std::abs (uneven.total - 470400) <= 1 && uneven.shortest == 470 && uneven.longest == 471,
                  "a thousand blocks of 512 at 48 kHz are 470400 samples at 44.1, not the 470000 that rounding each "
                  "block made of them: {}",
                  uneven.total);
    report.check (ThousandBlocks (512, fixtureRate).areAllExactly (512)
                      && ThousandBlocks (480, interfaceRate).areAllExactly (441),
                  "and a block that divides evenly is left exactly as it was");
}
} // namespace

void changingDevices (Report& report, const ScratchFolder& scratch)
{
    aNewDeviceInMidTake (report, scratch / "swap");
    blockLengths (report);
}
} // namespace bv::selftest
