#include "benchmarks/support/Target.h"
#include "support/FakeInterface.h"
#include "support/Screen.h"
#include "window/MainComponent.h"

namespace bv::bench
{
namespace
{
constexpr int rate = 44100;

struct FakeDesktop : Surroundings
{
    void addDeviceTypes (juce::AudioDeviceManager& manager) override
    {
        manager.addAudioDeviceType (hardware.makeDeviceType());
    }

    test::FakeInterface hardware;
};

/** The main window with a much edited chapter open, all of it mastered so that no search for raw audio ends early. */
struct OpenWindow
{
    OpenWindow (int minutes, int numSegments)
    {
        const auto segmentLength = int64 { minutes } * 60 * rate / numSegments;
        std::vector<Segment> segments;

        for (int i = 0; i < numSegments; ++i)
            segments.push_back ({ 0, 2 * i * segmentLength, segmentLength, true });

        window.getChapter().addTake ({}, nullptr, nullptr);
        window.getChapter().splice (0, 0, segments);

        // Past the autosave.
        tick (40);
    }

    void tick (int times)
    {
        for (int i = 0; i < times; ++i)
            window.timerCallback();
    }

    template <typename View>
    View& view()
    {
        const auto isView = [] (juce::Component* child) { return dynamic_cast<View*> (child) != nullptr; };
        return static_cast<View&> (**std::ranges::find_if (window.getChildren(), isView));
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    FakeDesktop desktop;
    MainComponent window { desktop };
};

double microsecondsPerTick (int minutes, int numSegments)
{
    constexpr int ticks = 20000;
    OpenWindow open (minutes, numSegments);
    return 1.0e6 * cpuSecondsOf ([&] { open.tick (ticks); }, 5) / ticks;
}

void tickOnALongChapter (benchmark::State& state)
{
    for (auto _ : state)
        reportTarget (state, { "A tick on 3 hours of 5,000 segments / on 1 minute of 10", "us",
                               microsecondsPerTick (180, 5000), microsecondsPerTick (1, 10), 1.5 });
}

/** Every timer, the audio callback and all painting, with a live microphone that keeps the meter moving. */
void idleWithALongChapter (benchmark::State& state)
{
    constexpr int seconds = 10;
    constexpr int framesPerSecond = 60;

    OpenWindow open (180, 5000);
    test::Screen screen (open.window);
    const auto quiet = test::noise (rate / framesPerSecond, 0.001f);
    const auto loud = test::noise (rate / framesPerSecond, 0.1f);

    const auto idle = [&]
    {
        for (int frame = 0; frame < seconds * framesPerSecond; ++frame)
        {
            open.desktop.hardware.run (frame % framesPerSecond < 10 ? loud : quiet);
            open.view<WaveView>().timerCallback();
            open.tick (frame % 3 == 0 ? 1 : 0);

            if (frame % 2 == 0)
                open.view<MeterStrip>().timerCallback();

            screen.update();
        }
    };

    for (auto _ : state)
        reportTarget (
            state, { "Processor time while idle on 3 hours / time passed", "s", cpuSecondsOf (idle), seconds, 0.03 });
}

BENCHMARK (tickOnALongChapter)->Iterations (1);
BENCHMARK (idleWithALongChapter)->Iterations (1);
} // namespace
} // namespace bv::bench
