/*
 * Checks that each way of editing changes the chapter as it should and can be undone. Every test
 * starts with the same 12 s of speech open, acts through keys, buttons, menus or the edit bar, and
 * then compares the audio, length, selection or undo steps with the original. Commands are wrapped
 * as functions, so one table can run the same check over several ways to the same edit. The later
 * tests concern the bar, whose dials change the chapter at once but count as one visit, either
 * applied or put back.
 */
#include "WindowTest.h"

#include "support/FullDisk.h"
#include "support/Mouse.h"
#include "window/widgets/EditBarBox.h"

namespace bv::test
{
namespace
{
using Dial = EditBar::Dial;

// A tenth of a second, the size of one spacing step. The words last 5 notches and the pause 8.
constexpr int notch = second / 10;
constexpr SampleRange words { second / 2, second };
constexpr SampleRange pause { 2 * second + notch, 3 * second - notch };
} // namespace

struct Editing : WindowTest
{
    // Members are initialised before this body runs, so the speech exists although it is declared
    // last.
    Editing() { open (original); }

    void openBarOn (SampleRange range)
    {
        // Comes first, because the bar works on the recorder's selection.
        recorder().setSelection (range.start, range.end);
        find<WaveView>()->onSpotEdit ({ 300, 300 });
    }

    // The ways to a command.
    using Way = std::function<void()>;
    Way key (Action action)
    {
        return [this, action] { press (action); };
    }
    Way button (const char* text)
    {
        return [this, text] { click (text); };
    }
    Way menu (const char* text)
    {
        return [this, text] { choose (text); };
    }

    Way barButton (const char* text)
    {
        return [this, text]
        {
            // The selection is read when the way is run, not when it is made, so one way serves
            // whatever is selected by then.
            openBarOn (recorder().selection());
            click (text);
        };
    }

    EditBar& bar() { return *find<EditBar>(); }
    void turn (Dial dial, int steps) { bar().onScroll (dial, steps); }

    void clickDial (Dial dial)
    {
        constexpr int dialPitch = 100;
        // The dials lie 100 pixels apart, so number 1 is clicked at x = 60 and number 2 at x =
        // 160.
        Mouse (bar()).click ({ static_cast<int> (dial) * dialPitch - 40, 140 });
    }

    Audio audioOf (SampleRange range)
    {
        Audio audio (1, static_cast<int> (range.length()));
        chapter().read (audio, 0, audio.getNumSamples(), range.start);
        return audio;
    }

    // The highest peak in the range, not an average, so a single loud sample is enough to raise
    // it.
    float levelOf (SampleRange range) { return audioOf (range).getMagnitude (0, static_cast<int> (range.length())); }

    const Audio original = speech (12 * second);
};

TEST_F (Editing, CutPasteAndDeleteByMenuAreEachOneStepAndLeaveTheSelectionRight)
{
    recorder().setSelection (words.start, words.end);
    choose ("Cut");
    EXPECT_EQ (recorder().selection(), (SampleRange { words.start, words.start }));

    choose ("Paste");
    EXPECT_EQ (recorder().selection(), words);
    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));

    choose ("Delete");
    EXPECT_EQ (chapter().length(), 12 * second - words.length());

    // Three undos for three commands: if one of them had taken two steps, this would stop short of
    // the original.
    for (int i = 0; i < 3; ++i)
        choose ("Undo");

    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
}

TEST_F (Editing, EveryKeyButtonAndMenuItemMakesTheEditThatItNames)
{
    constexpr int64 length = 10 * second, lengthUndone = 12 * second, lengthRedone = 9 * second;
    const auto selected = words.length();

    const struct
    {
        const char* name;
        std::vector<Way> ways;
        // The clipboard holds one notch before each edit. Only cut and copy are expected to change
        // that, to the length of the words.
        int64 length, onClipboard = notch;
        bool silencesTheWords = false;
    } edits[] {
        { "undo", { key (Action::undo), button ("Undo"), menu ("Undo") }, lengthUndone },
        { "redo", { key (Action::redo), button ("Redo"), menu ("Redo") }, lengthRedone },
        { "delete",
          { key (Action::deleteSelection), button ("Delete"), menu ("Delete"), barButton ("Delete") },
          length - selected },
        { "cut", { menu ("Cut"), barButton ("Cut") }, length - selected, selected },
        { "copy", { menu ("Copy"), barButton ("Copy") }, length, selected },
        { "paste", { menu ("Paste"), barButton ("Paste") }, length - selected + notch },
        { "room tone",
          { key (Action::roomTone), menu ("Replace with room tone"), barButton ("Room tone") },
          length,
          notch,
          true },
    };

    const auto asOpened = chapter().snapshot();

    for (const auto& edit : edits)
    {
        for (const auto& way : edit.ways)
        {
            SCOPED_TRACE (testing::Message() << edit.name << ", way " << &way - edit.ways.data());

            // There is something to undo, to redo and to paste.
            chapter().splice (0, chapter().length(), asOpened);
            // Cutting to 10 s, then to 9 s and undoing once leaves 10 s, with 12 s one undo away
            // and 9 s one redo away. Each of the three lengths then tells which command ran.
            chapter().truncate (length);
            chapter().truncate (lengthRedone);
            chapter().undo();
            recorder().setSelection (0, notch);
            choose ("Copy");

            recorder().setSelection (words.start, words.end);
            way();
            EXPECT_EQ (chapter().length(), edit.length);
            // Measured a notch in from both ends, away from the joins. After the other edits there
            // must still be speech here.
            EXPECT_EQ (levelOf ({ words.start + notch, words.end - notch }) < 0.001f, edit.silencesTheWords);

            recorder().placeCursor (0);
            choose ("Paste");
            // Pasting at a cursor adds exactly what the clipboard holds, so the growth in length
            // reveals its contents.
            EXPECT_EQ (chapter().length() - edit.length, edit.onClipboard);
        }
    }
}

TEST_F (Editing, EveryWayToRecordReplacesTheSelectionAtOnceAndOnlyAbandoningLosesTheTake)
{
    const auto roundButton = [this] (bool plays) -> Way
    {
        // The play button is the one with a wheel handler, which tells it from the record button
        // of the same class.
        return [this, plays]
        { find<PlayPauseButton> ([=] (auto& b) { return (b.onWheel != nullptr) == plays; })->onClick(); };
    };

    const auto recordButton = roundButton (false), playButton = roundButton (true);

    const struct
    {
        Way start, end;
        bool keeps = true;
    } takes[] { { recordButton, recordButton },
                { menu ("Re-record this part"), playButton },
                { barButton ("Re-record"), key (Action::playStop) },
                { key (Action::record), key (Action::abandonTake), false } };

    for (const auto& take : takes)
    {
        SCOPED_TRACE (&take - takes);
        // Taken anew each time, because the takes that were kept have made the chapter longer.
        const auto lengthBefore = chapter().length();
        recorder().setSelection (words.start, words.end);

        take.start();
        EXPECT_EQ (recorder().state(), TransportState::recording);
        feed (speech (second, 2));
        take.end();

        EXPECT_TRUE (recorder().isIdle());
        // A take of 1 s in place of 0.5 s of words adds 0.5 s. An abandoned take must bring the
        // replaced words back, so nothing changes.
        EXPECT_EQ (chapter().length() - lengthBefore, take.keeps ? second - words.length() : 0);
    }

    playButton();
    playButton();
    EXPECT_EQ (recorder().state(), TransportState::paused);
}

TEST_F (Editing, TheMenuAndTheBarExportTheSelectionAndNoMore)
{
    for (const auto& way : { menu ("Export selection"), barButton ("Export") })
    {
        // Asks for an unused name each round, since the first export has already written its file.
        const auto target = scratch.folder.getNonexistentChildFile ("Words", ".wav");
        recorder().setSelection (words.start, words.end);
        way();
        pick (target);
        settle();
        EXPECT_TRUE (soundTheSame (readAudio (target), audioOf (words)));
    }
}

TEST_F (Editing, AStepThroughHistoryThatShortensTheChapterBringsTheCursorBackInsideIt)
{
    recorder().setSelection (0, second);
    press (Action::deleteSelection);
    press (Action::undo);
    recorder().placeCursor (chapter().length());

    // The cursor stands at 12 s, and redoing the deletion leaves 11 s, so it has to move back to
    // the new end.
    press (Action::redo);
    EXPECT_EQ (recorder().cursor(), chapter().length());
}

TEST_F (Editing, NothingIsEditedWhileTheChapterPlays)
{
    const int version = chapter().version;
    recorder().setSelection (words.start, words.end);
    press (Action::playStop);

    for (const auto action : { Action::deleteSelection, Action::roomTone, Action::undo })
        press (action);

    // An unchanged version shows that no edit was made at all, not even one that was taken back.
    EXPECT_EQ (chapter().version, version);
    EXPECT_FALSE (canChoose ("Cut") || canChoose ("Save a flat copy") || canChoose ("Stop the transport first"));
}

TEST_F (Editing, AllThatOneVisitToTheBarDoesIsOneUndoStep)
{
    openBarOn (words);
    clickDial (Dial::volume);
    turn (Dial::volume, 3);
    clickDial (Dial::noise);
    clickDial (Dial::noise);
    clickDial (Dial::plosive);
    // Three steps make 1.5 dB, so a volume step is 0.5 dB and the click that armed the dial added
    // nothing. The second click on noise raises its strength instead of starting another repair.
    EXPECT_EQ (bar().valueText (Dial::volume), "+1.5 dB");
    EXPECT_EQ (bar().valueText (Dial::noise), "-12 dB");
    EXPECT_EQ (bar().valueText (Dial::plosive), "30%");
    EXPECT_FALSE (press (Action::record));

    click ("Apply");
    tick();
    EXPECT_FALSE (soundTheSame (readAll (chapter()), original));

    // A single undo has to take back the volume and both repairs together.
    press (Action::undo);
    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
}

TEST_F (Editing, ClickingAwayPutsEverythingBackBeforeThatClickActs)
{
    const auto undoSteps = chapter().undoStack.size();
    openBarOn (pause);
    clickDial (Dial::spacing);
    turn (Dial::spacing, 5);
    // The bar is closed without Apply, so the five added notches must go and leave no undo step
    // behind.
    find<EditBarBox>()->close();

    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
    EXPECT_EQ (chapter().undoStack.size(), undoSteps);
    EXPECT_EQ (recorder().selection(), pause);
}

TEST_F (Editing, AfterSpacingTheBarWorksOnThePauseAsItNowStands)
{
    // Removing 5 notches moves the end of the pause from 2.9 s to 2.4 s, so this is the speech
    // from 2.6 s to 2.8 s. It lies inside the old bounds of the pause, and a volume step that
    // still used them would change it.
    const SampleRange speechAfter { pause.end - 5 * notch + 2 * notch, pause.end - 5 * notch + 4 * notch };

    openBarOn (pause);
    clickDial (Dial::spacing);
    turn (Dial::spacing, -5);
    EXPECT_EQ (bar().valueText (Dial::spacing), "0.30 s");

    const auto before = audioOf (speechAfter);
    clickDial (Dial::volume);
    turn (Dial::volume, -20);
    EXPECT_TRUE (soundTheSame (audioOf (speechAfter), before));

    click ("Cut");
    // Spacing removed 5 of the 8 notches and Cut removes the other 3, so the whole pause is gone.
    EXPECT_EQ (chapter().length(), 12 * second - pause.length());
}

TEST_F (Editing, SpacingAtACursorBeyondTheEndAddsANotchAtATime)
{
    openBarOn ({ 20 * second, 20 * second });
    clickDial (Dial::spacing);

    // The cursor asked for at 20 s ends up at the end of the audio, 12 s. The steps add up to one
    // notch, which is then the selection.
    for (const int steps : { 1, 1, -1 })
        turn (Dial::spacing, steps);

    EXPECT_EQ (chapter().length(), 12 * second + notch);
    EXPECT_EQ (recorder().selection(), (SampleRange { 12 * second, 12 * second + notch }));
}

TEST_F (Editing, ANotchOfSpacingIsATenthOfASecondAtTheChaptersOwnRate)
{
    launch();
    open (original, 48000.0);
    openBarOn ({ 0, 48000 });
    clickDial (Dial::spacing);
    turn (Dial::spacing, -2);

    // At 48000 Hz a notch is 4800 samples, so two fewer leave 48000 - 9600 = 38400, or 0.80 s.
    EXPECT_EQ (recorder().selection().length(), 38400);
    EXPECT_EQ (bar().valueText (Dial::spacing), "0.80 s");
}

TEST_F (Editing, ARefusedSpacingStepLeavesThePauseAndItsCountAsTheyWereArmed)
{
    chapter().truncate (5 * notch);
    // The pause is 3 notches of a chapter of 5. Two steps down leave 1 notch.
    openBarOn ({ notch, 4 * notch });
    clickDial (Dial::spacing);
    turn (Dial::spacing, -2);

    // There is no room tone to be had from a folder that cannot be written.
    session().deleteRecursively();
    // Puts a plain file where the folder was, so nothing can be written inside it.
    session().create();
    // From -2 this asks for one notch more than the pause had at first, which needs room tone. The
    // refusal drops the earlier two steps as well, back to 3 notches.
    turn (Dial::spacing, 3);
    EXPECT_EQ (bar().valueText (Dial::spacing), "no room tone");
    EXPECT_EQ (chapter().length(), 5 * notch);
    EXPECT_EQ (recorder().selection().length(), 3 * notch);

    // Counting restarts from zero, so this leaves 4 notches. Had the old count of -2 survived, it
    // would leave 2.
    turn (Dial::spacing, -1);
    EXPECT_EQ (chapter().length(), 4 * notch);
}

TEST_F (Editing, ARepairReplacesTheOneBeforeButNeverUndoesAVolumeStep)
{
    openBarOn (words);
    clickDial (Dial::plosive);
    const auto plosiveAlone = readAll (chapter());
    find<EditBarBox>()->close();

    openBarOn (words);
    clickDial (Dial::noise);
    clickDial (Dial::plosive);
    // The second repair must start from the audio without the noise repair, or the result would
    // differ from plosive alone.
    EXPECT_TRUE (soundTheSame (readAll (chapter()), plosiveAlone));

    clickDial (Dial::volume);
    // Forty steps take off 20 dB. The noise repair that follows is rendered afresh and must keep
    // that reduction, hence the low limit on the level.
    turn (Dial::volume, -40);
    clickDial (Dial::noise);
    EXPECT_LT (levelOf ({ words.start + notch, words.end - notch }), 0.03f);
}

TEST_F (Editing, VolumeLiftsMasteredAudioOnlyAsFarAsTheCeiling)
{
    chapter().markRangeMastered (0, 12 * second);
    openBarOn (words);
    clickDial (Dial::volume);

    // Asks for 11.5 dB, while the peak may rise no further than the ceiling of -3.5 dB.
    turn (Dial::volume, 23);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (levelOf (words)), -3.5, 0.05);
    EXPECT_EQ (bar().notice(), "at the -3.5 dB ceiling -- any louder and the master fails ACX");

    const int version = chapter().version;
    turn (Dial::volume, 1);
    // At the ceiling a further step must not touch the chapter, and one step down must clear the
    // notice.
    EXPECT_EQ (chapter().version, version);

    turn (Dial::volume, -1);
    EXPECT_TRUE (bar().notice().isEmpty());
}

TEST_F (Editing, ARenderThatCannotBeWrittenIsReportedAndTheChapterStaysAsItWas)
{
    struct Case
    {
        const char* failureTitle;
        Way render;
        std::size_t stepsAdded; ///< The bar's visit is a step of its own, even one that changed nothing.
    };

    const Case cases[] { { "Could not master",
                           [this]
                           {
                               click ("Master");
                               click ("Apply");
                           },
                           0 },
                         { "Could not lay in room tone",
                           [this]
                           {
                               recorder().setSelection (words.start, words.end);
                               press (Action::roomTone);
                           },
                           0 },
                         { "Could not do that",
                           [this]
                           {
                               openBarOn (words);
                               clickDial (Dial::noise);
                               click ("Apply");
                           },
                           1 } };

    for (const auto& c : cases)
    {
        // Read anew for each case, because the last one adds a step.
        const auto undoSteps = chapter().undoStack.size();
        {
            // The disk is full for this block alone, so settle() belongs inside it: the render has
            // to meet the failure before the block ends.
            const FullDisk full (10000);
            c.render();
            settle();
        }

        EXPECT_FALSE (answer (c.failureTitle).isEmpty());
        EXPECT_TRUE (soundTheSame (readAll (chapter()), original)) << c.failureTitle;
        EXPECT_EQ (chapter().undoStack.size(), undoSteps + c.stepsAdded) << c.failureTitle;
        // A failed job must also end as a job, with no busy text left standing.
        EXPECT_TRUE (status().busyText.isEmpty());
    }
}
} // namespace bv::test
