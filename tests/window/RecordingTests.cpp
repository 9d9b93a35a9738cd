/*
 * Drives the transport by keys, buttons and the mouse, and checks the chapter, the cursor and the
 * messages that result. Audio passes through feed(), which plays a buffer into the fake device and
 * returns what came out, while tick() and desktop.counterMs move time on. Messages wait in a queue
 * until answer() takes one, and the fixture fails a test that leaves any behind, so a single
 * answer() also proves that a message came only once.
 */
#include "WindowTest.h"

#include "support/FullDisk.h"
#include "support/Mouse.h"

namespace bv::test
{
using Recording = WindowTest;

TEST_F (Recording, ATakeIsKeptPlayedBackAndUndoneByKey)
{
    const auto read = speech (second);
    record (read);
    EXPECT_TRUE (soundTheSame (readAll (chapter()), read));

    recorder().placeCursor (0);
    press (Action::playStop);
    auto heard = feed (noise (second, 0.0f));
    // Cuts the output to one channel and one second, keeping its content, so that its size matches
    // what was recorded.
    heard.setSize (1, second, true);
    EXPECT_TRUE (soundTheSame (heard, read));

    press (Action::keepTake);
    press (Action::undo);
    EXPECT_EQ (chapter().length(), 0);
    press (Action::redo);
    EXPECT_EQ (chapter().length(), second);
}

TEST_F (Recording, PunchAndRollPlaysThePreRollThatTheKnobAsksFor)
{
    record (speech (4 * second));
    // The long drag down brings the pre-roll to one second, so the clock starts at 3 - 1 = 2
    // seconds.
    Mouse (*find<Knob>()).press ({ 30, 30 }).drag ({ 30, 1000 }).release();
    recorder().placeCursor (3 * second);

    click ("Punch & roll");
    tick();
    EXPECT_EQ (recorder().state(), TransportState::preRoll);
    EXPECT_EQ (find<TransportClock>()->timeText(), "00:00:02.0");
}

TEST_F (Recording, ATakeThatTheDeviceCutShortIsKeptReportedOnceAndOneUndoStep)
{
    record (speech (2 * second));
    const auto before = chapter().snapshot();

    recorder().placeCursor (second);
    press (Action::punchAndRoll);
    feed (speech (4 * second, 2));
    desktop.hardware.announceStop();
    tick (3);

    EXPECT_TRUE (answer ("The audio device stopped").contains ("the take has been closed here"));
    // Only one second lies before the cursor, so the first of the four seconds fed is pre-roll and
    // three are recorded: 1 + 3 = 4 seconds.
    EXPECT_NEAR (static_cast<double> (chapter().length()), 4 * second, 512);
    press (Action::undo);
    EXPECT_EQ (chapter().snapshot(), before);
}

TEST_F (Recording, ADeviceThatFallsSilentStopsTheTransportAfterTwoSeconds)
{
    for (const auto& [start, outcome] : { std::pair { Action::record, "the take has been closed here" },
                                          std::pair { Action::playStop, "playback has been stopped" } })
    {
        recorder().placeCursor (0);
        press (start);
        // Playback gets just 512 samples, so it is still far from the end of the one-second
        // chapter when the device falls silent.
        feed (speech (start == Action::record ? second : 512));

        // One millisecond short of the two seconds; the increment below reaches them.
        desktop.counterMs = recorder().lastCallbackMs() + 1999;
        tick();
        EXPECT_FALSE (recorder().isIdle());

        ++desktop.counterMs;
        tick (3);
        EXPECT_TRUE (recorder().isIdle());
        EXPECT_TRUE (answer ("The audio device stopped").contains (outcome));
        EXPECT_EQ (chapter().length(), second);
    }
}

TEST_F (Recording, ANearlyFullDiskEndsAndKeepsTheTakeWithinASecond)
{
    press (Action::record);
    feed (speech (second));
    // One byte under the limit has to be enough to end the take. The 20 ticks stand for one
    // second.
    recorder().freeBytesOn = [] (const juce::File&) { return bytesToContinueTake - 1; };
    tick (20);

    EXPECT_TRUE (answer ("The disk is nearly full").contains (session().getFullPathName()));
    EXPECT_EQ (chapter().length(), second);
}

TEST_F (Recording, ATakeWhoseFileRefusesAudioEndsAtTheNextTickWithWhatFitted)
{
    constexpr int wavHeaderBytes = 104, bytesPerSample = 3;
    press (Action::record);

    {
        // Room for 104 + 3 * 44100 / 2 = 66254 bytes: the header and 22050 samples, which is 0.5
        // of the 2 seconds fed. The limit is lifted before the tick, so the part that fitted can
        // be saved.
        const FullDisk disk (wavHeaderBytes + bytesPerSample * second / 2);
        feed (speech (2 * second));
    }

    tick();
    EXPECT_TRUE (recorder().isIdle());
    EXPECT_TRUE (answer ("Part of that take was not saved")
                     .startsWith ("Only the first 0.5 seconds of that take reached the disk. The last 1.5 seconds"));
    EXPECT_EQ (chapter().length(), second / 2);
}

TEST_F (Recording, WithNoDeviceTheHeaderAndTheRecordKeySayWhy)
{
    desktop.hardware.openError = "It is unplugged";
    launch();
    press (Action::record);

    EXPECT_EQ (find<DevicePill>()->inputName(), "no audio device: It is unplugged");
    EXPECT_TRUE (answer ("Not recording").startsWith ("No audio device is open."));
}

TEST_F (Recording, RepeatedBuffersAreWarnedOfOnceInARun)
{
    const auto period = noise (512, 0.1f);
    // The same 512 samples over and over, as if the device kept handing out one old buffer.
    const auto stutter = makeAudio (second, [&] (int i) { return period.getSample (0, i % 512); });

    record (speech (second));
    settle();
    EXPECT_TRUE (boxes.empty());

    record (stutter);
    // A second bad take straight after the first must not bring up a second box.
    record (stutter);
    settle();
    EXPECT_TRUE (answer ("This take has repeated audio in it").startsWith ("About 100% of"));
}

TEST_F (Recording, ADropoutPlacesTheCursorAndSaysWhereAndHowMuch)
{
    struct Case
    {
        int64 dropped, firstAt;
        int count;
        const char* says;
    };

    // At 44100 samples a second, 4410 samples are 100 ms and 2879730 / 44100 is 65.3 s. The last
    // case begins at 59.998 s, which has to round up into the minutes and not show as 60.0
    // seconds.
    for (const auto& c :
         { Case { 4410, 2879730, 1, "100 ms of audio was lost at 00:01:05.3. " },
           Case { 66150, 164206350, 2, "1.5 s of audio was lost across 2 dropouts, the first at 01:02:03.5" },
           Case { 567, 60 * second - 100, 1, "12.8571 ms of audio was lost at 00:01:00.0. " } })
    {
        recorder().onDropouts (c.dropped, second, c.firstAt, c.count);
        const auto message = answer ("Dropout in that take");
        EXPECT_TRUE (message.startsWith (c.says)) << message;
        EXPECT_EQ (recorder().cursor(), c.firstAt);
    }
}

TEST_F (Recording, TheRecorderFollowsAnOpenedFileToItsRate)
{
    open (speech (second), 48000.0);
    EXPECT_EQ (recorder().workRate(), 48000.0);
    EXPECT_EQ (recorder().deviceRate(), 44100.0);
}

TEST_F (Recording, TheTransportButtonsWheelSetsTheSpeedAndItsMiddleClickResetsIt)
{
    auto& play = *find<PlayPauseButton> ([] (auto& button) { return button.onWheel != nullptr; });
    Mouse mouse (play);

    // The five turns add up to 0.975 and have to take the speed from 1.0 to exactly 1.5.
    for (int i = 0; i < 5; ++i)
        mouse.wheel ({ 20, 20 }, 0.195f);

    EXPECT_EQ (recorder().speed(), 1.5);
    EXPECT_TRUE (play.getTooltip().contains ("proofing at 1.5"));

    // A slip of one pixel still counts as a click, and the middle button must not start playback.
    mouse.press ({ 20, 20 }, Mouse::middle).drag ({ 21, 20 }).release();
    EXPECT_EQ (recorder().speed(), 1.0);
    EXPECT_TRUE (play.getTooltip().endsWith (juce::String::fromUTF8 ("up to 3×")));
    EXPECT_TRUE (recorder().isIdle());
}
} // namespace bv::test
