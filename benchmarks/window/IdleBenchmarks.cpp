/*
 * Measures what an open window costs while nobody touches it. Each target opens a window of its
 * own on an edited chapter and drives ticks, timers, audio and painting by hand, so simulated time
 * passes as fast as the work allows. The targets check that a tick hardly grows with the chapter,
 * that idling takes a small share of the time, and that failing autosaves are not tried too often.
 */
#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Target.h"
#include "benchmarks/window/OpenWindow.h"
#include "project/ChapterFile.h"

namespace bv::bench
{
namespace
{
using test::second;

/** A much edited chapter, all of it mastered so that no search for raw audio ends early. */
class IdleWindow : public OpenWindow
{
public:
    IdleWindow (int minutes, int numSegments)
    {
        chapter().addTake ({}, nullptr, nullptr);
        chapter().splice (0, 0, muchEdited (minutes, numSegments));
        chapter().markRangeMastered (0, chapter().length());
        // Building the chapter counts as an edit. These ticks let the autosave that follows it
        // happen now and not within a measurement.
        tick (2 * AutosaveCadence::quietTicksNeeded);
    }

    double microsecondsPerTick()
    {
        constexpr int ticks = 20000;
        // A single tick is too short for the processor clock, so 20,000 are timed together and the
        // best of five rounds is divided among them.
        return 1.0e6 * cpuSecondsOf ([this] { tick (ticks); }, 5) / ticks;
    }

    /** Every timer, the audio callback and all painting, with a live microphone that keeps the meter moving. */
    Target idling()
    {
        constexpr int seconds = 10;
        constexpr int framesPerSecond = 60;

        const auto quiet = test::noise (second / framesPerSecond, 0.001f);
        const auto loud = test::noise (second / framesPerSecond, 0.1f);
        auto& waveView = *find<WaveView>();
        auto& meterStrip = *find<MeterStrip>();

        const auto idle = [&]
        {
            // 600 frames stand for ten seconds. In each second the microphone is loud for 10
            // frames of 60, the window ticks 20 times and the meter's timer fires 30 times.
            for (int frame = 0; frame < seconds * framesPerSecond; ++frame)
            {
                desktop.hardware.run (frame % framesPerSecond < 10 ? loud : quiet);
                waveView.timerCallback();
                tick (frame % 3 == 0 ? 1 : 0);

                if (frame % 2 == 0)
                    meterStrip.timerCallback();

                screen->update();
            }
        };

        return { "Our own work while idle on 3 hours / time passed", "s", cpuSecondsOf (idle), seconds, 0.03 };
    }

    Target failingToAutosave()
    {
        constexpr int ticksPerSecond = 20;

        // Nothing can be written into a folder that is a file.
        session().deleteRecursively();
        // The file takes the path that the session's folder had, so the deletion has to come
        // first.
        session().create();
        // A new version gives the autosave something to write, and the tick lets the window notice
        // it before the clock starts.
        ++chapter().version;
        tick();

        juce::String error;
        // The limit of 2 allows a second of 20 ticks the cost of two attempts; an attempt at every
        // tick would come to about 20.
        return { "A second of failing autosaves / one attempt", "ms",
                 1000.0 * cpuSecondsOf ([this] { tick (ticksPerSecond); }, 9),
                 1000.0 * cpuSecondsOf ([&] { saveChapter (chapter(), session(), title(), error); }, 9), 2.0 };
    }
};

Target tickOnALongChapter()
{
    // Each window is a temporary that is gone at the end of its statement, so the two are never
    // open together.
    const auto onAShortOne = IdleWindow (1, 10).microsecondsPerTick();

    return { "A tick on 3 hours of 5,000 segments / on 1 minute of 10", "us",
             IdleWindow (180, 5000).microsecondsPerTick(), onAShortOne, 1.5 };
}

Target idleWithALongChapter()
{
    return IdleWindow (180, 5000).idling();
}

Target failingAutosave()
{
    return IdleWindow (180, 5000).failingToAutosave();
}

QUILO_TARGET (tickOnALongChapter);
QUILO_TARGET (idleWithALongChapter);
QUILO_TARGET (failingAutosave);
} // namespace
} // namespace bv::bench
