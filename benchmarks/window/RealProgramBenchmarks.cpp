#include "benchmarks/support/EditList.h"
#include "benchmarks/support/Narration.h"
#include "benchmarks/support/Target.h"
#include "end-to-end/harness/Booth.h"
#include "end-to-end/harness/Home.h"
#include "end-to-end/harness/Quilo.h"
#include "platform/UserFolders.h"
#include "project/ChapterFile.h"
#include "support/TestAudio.h"

#include <cstdlib>
#include <thread>

namespace bv::bench
{
namespace
{
using namespace std::chrono_literals;

/** Three hours of 5,000 segments, all of them cut from the start of one short take. */
void leaveALongSessionOpen()
{
    auto segments = muchEdited (180, 5000);

    for (auto& segment : segments)
        segment.start = 0;

    Chapter chapter;
    test::addTake (chapter, narration (1));
    chapter.splice (0, 0, segments);

    test::emptyHome();
    const auto session = projectsFolder().getChildFile ("Session 1.quiloproj");
    juce::String error;
    require (session.createDirectory() && saveChapter (chapter, session, "Three hours", error),
             "Could not save the session");
}

/** The whole process, with a live microphone. Most of this is the price of waking up, for every block of audio and
    every frame of the display, which any window with an open device pays and which is dear in a virtual machine.
*/
Target realProgramIdling()
{
    const test::Desktop desktop;
    const test::Booth booth;
    leaveALongSessionOpen();

    // The booth's ample buffers would flatter it.
    unsetenv ("PULSE_LATENCY_MSEC");

    test::Quilo quilo (desktop);
    quilo.pickUp();
    quilo.waitUntilReady();

    // Past the help button's pulse.
    std::this_thread::sleep_for (5s);

    const auto before = quilo.process.cpuSeconds();
    const auto seconds = wallSecondsOf ([] { std::this_thread::sleep_for (20s); });

    return { "The real program's processor time while idle on 3 hours / time passed", "s",
             quilo.process.cpuSeconds() - before, seconds, 0.03 };
}

QUILO_TARGET (realProgramIdling);
} // namespace
} // namespace bv::bench
