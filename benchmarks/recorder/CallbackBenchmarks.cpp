#include "benchmarks/support/Target.h"
#include "dsp/MasterSettings.h"
#include "recorder/Recorder.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <numeric>

namespace bv
{
namespace
{
constexpr double chapterRate = 44100.0;
constexpr double deviceRate = 48000.0;
constexpr int blockSize = 256;
constexpr double blockMicroseconds = 1.0e6 * blockSize / deviceRate;

double threadMicroseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return 1.0e6 * static_cast<double> (now.tv_sec) + 1.0e-3 * static_cast<double> (now.tv_nsec);
}

/** Phrases and pauses over room tone, with a mouth click now and then, so that every stage has work to do. */
test::Audio narration (int seconds)
{
    juce::Random random (1);

    return test::makeAudio (
        seconds * static_cast<int> (chapterRate),
        [&] (int i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * i / chapterRate;
            const auto loudness = std::max (0.0, std::sin (0.3 * phase) + 0.5) * std::abs (std::sin (2.0 * phase));
            const auto voice = std::sin (130.0 * phase) + 0.5 * std::sin (390.0 * phase) + 0.2 * random.nextDouble();
            const auto click = i % 30011 == 0 ? 0.3 : 0.0;
            return static_cast<float> (0.08 * loudness * voice + 0.001 * (random.nextDouble() - 0.5) + click);
        },
        2);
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
    test::appendAudio (chapter, scratch / "narration.wav", narration (180));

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
        recorder.catchUpWithDisk();
        const auto start = threadMicroseconds();
        recorder.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(),
                                                   2, blockSize, {});
        microseconds.push_back (threadMicroseconds() - start);
    }

    std::ranges::sort (microseconds);
    return microseconds;
}

void meanCallback (benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state)
    {
        const auto times = timeCallbacks();
        const auto mean = std::reduce (times.begin(), times.end()) / static_cast<double> (times.size());
        bench::reportTarget (state, { "Hardest callback, mean / its block", "us", mean, blockMicroseconds, 0.1 });
    }
}

void slowCallback (benchmark::State& state)
{
    for ([[maybe_unused]] auto iteration : state)
    {
        const auto times = timeCallbacks();
        const auto slow = times[times.size() * 999 / 1000];
        bench::reportTarget (state,
                             { "Hardest callback, 99.9th percentile / its block", "us", slow, blockMicroseconds, 0.5 });
    }
}
} // namespace

BENCHMARK (meanCallback)->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (slowCallback)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace bv
