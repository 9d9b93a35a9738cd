#include "WindowTest.h"

namespace bv::test
{
namespace
{
const juce::StringArray notes { "Stop the transport first", "Close the panel at the bottom first",
                                "No audio on this track yet", "Select part of the waveform for the rest" };
} // namespace

/** What can be chosen and clicked, in the situations that decide it. */
struct Availability : WindowTest
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        juce::StringArray usable, unusable;
        juce::String note; ///< The Mastering menu's, if it has one.
    };

    /** An item is named by how its text begins, a button by a leading "button: ". */
    bool canUse (const juce::String& name)
    {
        return name.startsWith ("button: ") ? canClick (name.fromFirstOccurrenceOf (": ", false, false))
                                            : canChoose (name);
    }

    void recordSomething() { record (speech (3 * second)); }

    void masterTheChapter()
    {
        click ("Master");
        click ("Apply");
        settle();
    }
};

TEST_F (Availability, OnlyWhatCanRunNowCanBeChosenOrClicked)
{
    const Case situations[] {
        { "nothing recorded",
          [] {},
          { "Open Project File", "Open Audio File", "Save Project File", "Settings", "Re-record this part",
            "How Quilo works", "Keyboard shortcuts", "About Quilo", "button: Punch & roll", "button: Select all",
            "button: Open" },
          { "Save a flat copy",
            "Export chapter",
            "Export selection",
            "Undo",
            "Redo",
            "Cut",
            "Copy",
            "Paste",
            "Delete",
            "Select all",
            "Replace with room tone",
            "Master",
            "Test against the ACX levels",
            "Repairs for the selection",
            "button: Save",
            "button: Test",
            "button: Master",
            "button: Export",
            "button: Undo",
            "button: Delete" },
          "No audio on this track yet" },

        { "playing",
          [this]
          {
              recordSomething();
              press (Action::selectAll);
              press (Action::playStop);
          },
          { "Settings", "How Quilo works", "Keyboard shortcuts", "About Quilo", "button: Punch & roll" },
          { "Open Project File", "Open Audio File", "Save Project File", "Save a flat copy", "Export chapter",
            "Export selection", "Undo", "Cut", "Copy", "Delete", "Select all", "Replace with room tone",
            "Re-record this part", "Master", "Test against the ACX levels", "button: Save", "button: Undo",
            "button: Delete", "button: Test" },
          "Stop the transport first" },

        { "the export panel open",
          [this]
          {
              recordSomething();
              press (Action::selectAll);
              click ("Export");
          },
          { "Save a flat copy", "Settings", "About Quilo", "button: Save" },
          { "Open Project File", "Open Audio File", "Save Project File", "Export chapter", "Export selection", "Undo",
            "Cut", "Delete", "Master", "Test against the ACX levels", "button: Undo", "button: Delete" },
          "Close the panel at the bottom first" },

        { "a selection of raw audio",
          [this]
          {
              recordSomething();
              press (Action::selectAll);
          },
          { "Save a flat copy", "Export chapter", "Export selection", "Undo", "Cut", "Copy", "Delete", "Select all",
            "Replace with room tone", "Master selection", "Test against the ACX levels", "Repairs for the selection",
            "button: Master selection", "button: Delete", "button: Test" },
          { "Redo", "Paste" },
          {} },

        { "everything mastered",
          [this]
          {
              recordSomething();
              masterTheChapter();
          },
          { "Test against the ACX levels", "Undo", "button: Test", "button: Export" },
          { "Master", "Export selection", "Cut", "button: Master" },
          "Select part of the waveform for the rest" },

        { "a selection of mastered audio",
          [this]
          {
              recordSomething();
              masterTheChapter();
              press (Action::selectAll);
          },
          { "Cut", "Export selection" },
          { "Master selection", "button: Master selection" },
          {} },
    };

    for (const auto& situation : situations)
    {
        launch();
        situation.arrange();
        tick();

        for (const auto& name : situation.usable)
            EXPECT_TRUE (canUse (name)) << situation.name << ": " << name;

        for (const auto& name : situation.unusable)
            EXPECT_FALSE (canUse (name)) << situation.name << ": " << name;

        for (const auto& note : notes)
            EXPECT_EQ (offers (note), note == situation.note) << situation.name << ": " << note;

        if (situation.note.isNotEmpty())
        {
            EXPECT_FALSE (canChoose (situation.note)) << situation.name;
        }

        recorder().stop();
    }
}

TEST_F (Availability, ARunningJobLeavesOnlyTheTakeInProgressToBeStopped)
{
    auto& recordButton = *find<PlayPauseButton> ([] (auto& b) { return b.onWheel == nullptr; });
    record (speech (3 * second));

    press (Action::record);
    tick();
    EXPECT_TRUE (recordButton.isEnabled());
    EXPECT_TRUE (recordButton.getTooltip().startsWith ("Stop, and keep the take  ("));
    press (Action::keepTake);

    click ("Test");
    EXPECT_FALSE (canClick ("Punch & roll") || canClick ("Save") || canChoose ("Open Audio File"));
    tick();
    EXPECT_FALSE (recordButton.isEnabled());
    EXPECT_TRUE (canChoose ("Settings"));

    settle();
    EXPECT_TRUE (canClick ("Punch & roll") && recordButton.isEnabled());
}
} // namespace bv::test
