#include "WindowTest.h"

#include "support/Mouse.h"
#include "window/widgets/EditBarBox.h"

namespace bv::test
{
namespace
{
using Dial = EditBar::Dial;

constexpr int notch = second / 10;
constexpr SampleRange words { second / 2, second };
constexpr SampleRange pause { 2 * second + notch, 3 * second - notch };
} // namespace

struct Editing : WindowTest
{
    Editing() { open (original); }

    void openBarOn (SampleRange range)
    {
        recorder().setSelection (range.start, range.end);
        find<WaveView>()->onSpotEdit ({ 300, 300 });
    }

    EditBar& bar() { return *find<EditBar>(); }
    void turn (Dial dial, int steps) { bar().onScroll (dial, steps); }

    void clickDial (Dial dial)
    {
        constexpr int dialPitch = 100;
        Mouse (bar()).click ({ static_cast<int> (dial) * dialPitch - 40, 140 });
    }

    Audio audioOf (SampleRange range)
    {
        Audio audio (1, static_cast<int> (range.length()));
        chapter().read (audio, 0, audio.getNumSamples(), range.start);
        return audio;
    }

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

    for (int i = 0; i < 3; ++i)
        choose ("Undo");

    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
}

TEST_F (Editing, AStepThroughHistoryThatShortensTheChapterBringsTheCursorBackInsideIt)
{
    recorder().setSelection (0, second);
    press (Action::deleteSelection);
    press (Action::undo);
    recorder().placeCursor (chapter().length());

    press (Action::redo);
    EXPECT_EQ (recorder().cursor(), chapter().length());
}

TEST_F (Editing, RoomToneTakesThePlaceOfTheSelection)
{
    recorder().setSelection (words.start, words.end);
    press (Action::roomTone);

    EXPECT_EQ (chapter().length(), 12 * second);
    EXPECT_LT (levelOf ({ words.start + notch, words.end - notch }), 0.001f);
}

TEST_F (Editing, NothingIsEditedWhileTheChapterPlays)
{
    const int version = chapter().version;
    recorder().setSelection (words.start, words.end);
    press (Action::playStop);

    for (const auto action : { Action::deleteSelection, Action::roomTone, Action::undo })
        press (action);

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
    EXPECT_EQ (bar().valueText (Dial::volume), "+1.5 dB");
    EXPECT_EQ (bar().valueText (Dial::noise), "-12 dB");
    EXPECT_EQ (bar().valueText (Dial::plosive), "30%");
    EXPECT_FALSE (press (Action::record));

    click ("Apply");
    tick();
    EXPECT_FALSE (soundTheSame (readAll (chapter()), original));

    press (Action::undo);
    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
}

TEST_F (Editing, ClickingAwayPutsEverythingBackBeforeThatClickActs)
{
    const auto undoSteps = chapter().undoStack.size();
    openBarOn (pause);
    clickDial (Dial::spacing);
    turn (Dial::spacing, 5);
    find<EditBarBox>()->close();

    EXPECT_TRUE (soundTheSame (readAll (chapter()), original));
    EXPECT_EQ (chapter().undoStack.size(), undoSteps);
    EXPECT_EQ (recorder().selection(), pause);
}

TEST_F (Editing, AfterSpacingTheBarWorksOnThePauseAsItNowStands)
{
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
    EXPECT_EQ (chapter().length(), 12 * second - pause.length());
}

TEST_F (Editing, SpacingAtACursorBeyondTheEndAddsANotchAtATime)
{
    openBarOn ({ 20 * second, 20 * second });
    clickDial (Dial::spacing);

    for (const int steps : { 1, 1, -1 })
        turn (Dial::spacing, steps);

    EXPECT_EQ (chapter().length(), 12 * second + notch);
    EXPECT_EQ (recorder().selection(), (SampleRange { 12 * second, 12 * second + notch }));
}

TEST_F (Editing, ARefusedSpacingStepLeavesThePauseAndItsCountAsTheyWereArmed)
{
    chapter().truncate (5 * notch);
    openBarOn ({ notch, 4 * notch });
    clickDial (Dial::spacing);
    turn (Dial::spacing, -2);

    // There is no room tone to be had from a folder that cannot be written.
    session().deleteRecursively();
    session().create();
    turn (Dial::spacing, 3);
    EXPECT_EQ (bar().valueText (Dial::spacing), "no room tone");
    EXPECT_EQ (chapter().length(), 5 * notch);
    EXPECT_EQ (recorder().selection().length(), 3 * notch);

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
    EXPECT_TRUE (soundTheSame (readAll (chapter()), plosiveAlone));

    clickDial (Dial::volume);
    turn (Dial::volume, -40);
    clickDial (Dial::noise);
    EXPECT_LT (levelOf ({ words.start + notch, words.end - notch }), 0.03f);
}

TEST_F (Editing, VolumeLiftsMasteredAudioOnlyAsFarAsTheCeiling)
{
    chapter().markRangeMastered (0, 12 * second);
    openBarOn (words);
    clickDial (Dial::volume);

    turn (Dial::volume, 23);
    EXPECT_NEAR (juce::Decibels::gainToDecibels (levelOf (words)), -3.5, 0.05);
    EXPECT_EQ (bar().notice(), "at the -3.5 dB ceiling -- any louder and the master fails ACX");

    const int version = chapter().version;
    turn (Dial::volume, 1);
    EXPECT_EQ (chapter().version, version);

    turn (Dial::volume, -1);
    EXPECT_TRUE (bar().notice().isEmpty());
}
} // namespace bv::test
