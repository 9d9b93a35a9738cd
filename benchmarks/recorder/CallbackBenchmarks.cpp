/*
 * Plays synthetic narration through the recorder's audio callback, with no real device, and
 * compares the processor time of the callbacks with the time that one block lasts. One function
 * sets up the recorder and drives it until it falls idle; the benchmark then takes a mean and a
 * high percentile from that single run.
 */
#include "benchmarks/support/Target.h"
#include "dsp/MasterSettings.h"
#include "recorder/Recorder.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"
#include "tests/dsp/Signals.h"

#include <numeric>

namespace bv::bench
{
namespace
{
constexpr double deviceRate = 48000.0;
constexpr int blockSize = 256;
// The time until the next callback is due: 256 frames at 48 kHz last about 5,333 microseconds.
constexpr double blockMicroseconds = 1.0e6 * blockSize / deviceRate;

double threadMicroseconds()
{
    timespec now {};
    // This clock counts the calling thread alone, so work on other threads and time spent waiting
    // stay out of the figure.
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return 1.0e6 * static_cast<double> (now.tv_sec) + 1.0e-3 * static_cast<double> (now.tv_nsec);
}

/** It has speech, pauses and clicks, so that every stage has work to do. */
test::Audio stereoNarration (double seconds)
{
    const auto signal = strip::test::narration (seconds);
    const auto sampleAt = [&] (int i) { return signal[static_cast<std::size_t> (i)]; };
    return test::makeAudio (static_cast<int> (signal.size()), sampleAt, 2);
}

/** The processor time of each callback, in rising order, in the hardest case: three minutes of stereo through the
    whole chain, at three times the speed, on a device at another rate.
*/
std::vector<double> timeCallbacks()
{
    const juce::ScopedJuceInitialiser_GUI framework;
    const test::ScratchFolder scratch;
    Chapter chapter;
    chapter.channels = 2;
    test::appendAudio (chapter, scratch / "narration.wav", stereoNarration (180.0));

    Recorder recorder (chapter);
    recorder.prepareForDevice (deviceRate, 2, 2, blockSize);
    recorder.preview.setParams (paramsFor ({ .deessOn = true }));
    recorder.preview.setRollOff (true, 80.0);
    recorder.preview.switchOn();
    recorder.setSpeed (Recorder::fastestSpeed);
    recorder.play();

    const auto input = test::noise (blockSize, 0.01f, 1, 2);
    test::Audio output (2, blockSize);
    std::vector<double> microseconds;

    while (! recorder.isIdle())
    {
        // The disk's part is done before the clock starts, so that only the callback itself is
        // timed.
        recorder.catchUpWithDisk();
        const auto start = threadMicroseconds();
        recorder.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(),
                                                   2, blockSize, {});
        microseconds.push_back (threadMicroseconds() - start);
    }

    std::ranges::sort (microseconds);
    return microseconds;
}

Targets hardestCallback()
{
    const auto times = timeCallbacks();
    const auto mean = std::reduce (times.begin(), times.end()) / static_cast<double> (times.size());
    // This relies on the rising order. Of 11,250 times it takes the one at index 11,238; with no
    // times at all, at() would throw.
    const auto slow = times.at (times.size() * 999 / 1000);

    return { { "Hardest callback, mean / its block", "us", mean, blockMicroseconds, 0.1 },
             { "Hardest callback, 99.9th percentile / its block", "us", slow, blockMicroseconds, 0.5 } };
}

QUILO_TARGET (hardestCallback);
} // namespace
} // namespace bv::bench
