/*
 * Checks which commands can be used in which situation, first by asking the menus and buttons and
 * then by pressing the keys. The first fixture runs a table of situations, each in a newly
 * launched window, and compares what is offered with lists of usable and unusable names. The
 * second presses every key behind every panel and decides whether it acted by comparing a record
 * of the window's state from before with one from after. Both call tick() before they look, so
 * that the controls have caught up with the state.
 */
#include "WindowTest.h"

#include "window/widgets/EditBarBox.h"

namespace bv::test
{
namespace
{
// Every situation is checked against all of these, so a note that shows up in the wrong situation
// fails as surely as a missing one.
const juce::StringArray notes { "Stop the transport first", "Close the panel at the bottom first",
                                "No audio on this track yet", "Select part of the waveform for the rest" };
} // namespace

/** What can be chosen and clicked, in the situations that decide it. */
struct Availability : WindowTest
{
    struct Case
    {
        const char* name;
        // Runs on a newly launched window, so it must build everything the situation needs.
        std::function<void()> arrange;
        juce::StringArray usable, unusable;
        // Left empty, it means that none of the notes may be offered.
        juce::String note; ///< The Mastering menu's, if it has one.
    };

    /** An item is named by how its text begins, a button by a leading "button: ". */
    bool canUse (const juce::String& name)
    {
        // The part after the first ": " is the button's text, so "button: Save" asks about the
        // Save button, while plain "Undo" asks about the menu item.
        return name.startsWith ("button: ") ? canClick (name.fromFirstOccurrenceOf (": ", false, false))
                                            : canChoose (name);
    }

    void recordSomething() { record (speech (3 * second)); }

    // Call it with nothing selected, because the button reads "Master selection" once there is a
    // selection. settle() lets the job finish, so the chapter is mastered on return.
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
              // With audio recorded and all of it selected, Cut and Delete would be usable if the
              // transport stood still. Their refusal is therefore due to the playing alone.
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
              // The selection is made for the same reason: without it, Cut and Delete would be
              // refused whether or not the panel was open.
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
              // Selected after mastering, which brings back Cut and Export selection. Master
              // selection stays refused, since the selected audio is mastered already.
              press (Action::selectAll);
          },
          { "Cut", "Export selection" },
          { "Master selection", "button: Master selection" },
          {} },
    };

    for (const auto& situation : situations)
    {
        // A new window for each row keeps the recordings, panels and undo steps of one situation
        // out of the next.
        launch();
        situation.arrange();
        tick();

        for (const auto& name : situation.usable)
            EXPECT_TRUE (canUse (name)) << situation.name << ": " << name;

        for (const auto& name : situation.unusable)
            EXPECT_FALSE (canUse (name)) << situation.name << ": " << name;

        // The comparison works both ways: the expected note must be offered and the other three
        // must not.
        for (const auto& note : notes)
            EXPECT_EQ (offers (note), note == situation.note) << situation.name << ": " << note;

        if (situation.note.isNotEmpty())
        {
            // The note is there to be read, so it appears in the menu as an item that cannot be
            // chosen.
            EXPECT_FALSE (canChoose (situation.note)) << situation.name;
        }

        // The playing situation leaves the transport running, and the next round replaces the
        // window.
        recorder().stop();
    }
}

TEST_F (Availability, ARunningJobLeavesOnlyTheTakeInProgressToBeStopped)
{
    // Two buttons share this class, and the one without a wheel handler is the record button.
    auto& recordButton = *find<PlayPauseButton> ([] (auto& b) { return b.onWheel == nullptr; });
    record (speech (3 * second));

    press (Action::record);
    tick();
    EXPECT_TRUE (recordButton.isEnabled());
    EXPECT_TRUE (recordButton.getTooltip().startsWith ("Stop, and keep the take  ("));
    press (Action::keepTake);

    click ("Test");
    // Asked before any tick: the job must block these commands from the moment it starts. The
    // record button is only expected to follow at the next tick.
    EXPECT_FALSE (canClick ("Punch & roll") || canClick ("Save") || canChoose ("Open Audio File"));
    tick();
    EXPECT_FALSE (recordButton.isEnabled());
    EXPECT_TRUE (canChoose ("Settings"));

    settle();
    EXPECT_TRUE (canClick ("Punch & roll") && recordButton.isEnabled());
}

//======================================================================================================================
/** Each key, pressed with each of the panels open, over a chapter on which every key has something to do. */
struct PanelKeys : WindowTest
{
    /** What a key could have changed. */
    struct Look
    {
        std::vector<Segment> segments;
        SampleRange selection;
        juce::StringArray sessionFiles;
        TransportState state;
        WaveViewport view;

        // Two looks are equal when no key acted between them. The view's scroll and zoom are
        // compared exactly, which works because an untouched view returns the very same numbers.
        // The viewport's width is left out.
        bool operator== (const Look& other) const
        {
            return segments == other.segments && selection == other.selection && sessionFiles == other.sessionFiles
                   && state == other.state && view.scroll == other.view.scroll
                   && view.samplesPerPixel == other.view.samplesPerPixel;
        }
    };

    struct Panel
    {
        const char* name;
        std::function<void()> open;
        // The actions whose keys must still change something while this panel is open. Every other
        // key must leave the look as it was.
        std::set<Action> acting;
        bool coversTheButtons = true; ///< Rather than holding the keys and the clicks to itself, as a modal box does.
    };

    /** A step to undo and one to redo, a selection, and a view that can zoom and fit both ways. */
    void arrange()
    {
        launch();
        record (speech (3 * second));
        recorder().setSelection (second / 4, second / 2);
        // Deleting and undoing leaves a step to redo, and the recording itself remains as the step
        // to undo. The selection is then set again to the second from 1 s to 2 s, and zooming in
        // leaves room to zoom back out.
        press (Action::deleteSelection);
        press (Action::undo);
        recorder().setSelection (second, 2 * second);
        press (Action::zoomIn);
    }

    Look look()
    {
        juce::StringArray files;

        for (const auto& file : session().findChildFiles (juce::File::findFiles, true))
            files.add (file.getRelativePathFrom (session()));

        // A directory may list its files in any order, so they are sorted to let two listings of
        // the same files compare equal.
        files.sort (false);
        return { chapter().snapshot(), recorder().selection(), files, recorder().state(),
                 find<WaveView>()->viewport() };
    }

    /** The key goes where the keyboard focus is, and from there up to the window. */
    void pressInFront (Action action)
    {
        const auto key = Keymap().keyFor (action);

        // The edit bar gets the key first when there is one. The window sees it if there is no bar
        // or the bar did not use it.
        if (auto* bar = find<EditBar>(); bar == nullptr || ! bar->keyPressed (key))
            window->keyPressed (key);
    }

    /** The control that does what the key does, if one does. */
    juce::Button* buttonFor (Action action)
    {
        if (action == Action::record)
            return find<PlayPauseButton> ([] (auto& b) { return b.onWheel == nullptr; });

        const std::map<Action, const char*> texts { { Action::punchAndRoll, "Punch & roll" },
                                                    { Action::undo, "Undo" },
                                                    { Action::redo, "Redo" },
                                                    { Action::deleteSelection, "Delete" },
                                                    { Action::selectAll, "Select all" } };

        return texts.contains (action)
                   ? find<juce::Button> ([&] (auto& b) { return b.getButtonText() == texts.at (action); }, window.get())
                   : nullptr;
    }

    void openTheExportPanelAndWriteTheFile()
    {
        click ("Export");
        // The first click opens the panel, the second presses the panel's own Export button, and
        // pick() answers with the target file.
        click ("Export");
        // The counter gives out1, out2 and so on, so no export meets a file left by an earlier
        // round.
        pick (scratch / ("out" + juce::String (++exports)));
        settle();
        ASSERT_TRUE (canClick ("OK"));
    }

    void openTheEditBar() { find<WaveView>()->onSpotEdit ({ 300, 300 }); }

    int exports = 0;
};

TEST_F (PanelKeys, BehindAPanelOrAJobOnlyTheKeysThatListenAndLookAct)
{
    const std::set<Action> listenAndLook { Action::playStop, Action::zoomIn, Action::zoomOut, Action::fitChapter,
                                           Action::fitSelection };

    // With no take running, keeping one or throwing it away has nothing to act on.
    std::set<Action> everything;

    // These two keys are still pressed in the loop below. Being in no acting set, they are
    // expected to change nothing.
    for (const auto& entry : entries())
        if (entry.action != Action::keepTake && entry.action != Action::abandonTake)
            everything.insert (entry.action);

    const Panel panels[] {
        { "nothing open", [] {}, everything },
        { "the export panel", [this] { click ("Export"); }, listenAndLook },
        { "the export panel, its file written", [this] { openTheExportPanelAndWriteTheFile(); }, listenAndLook },
        { "the chain panel", [this] { click ("Master"); }, listenAndLook },
        { "a measurement running", [this] { click ("Test"); }, listenAndLook },
        { "the edit bar", [this] { openTheEditBar(); }, { Action::playStop }, false },
    };

    for (const auto& panel : panels)
    {
        for (const auto& entry : entries())
        {
            // Rebuilt for every key, because the one before may have used up the undo step, the
            // selection or the zoom.
            arrange();
            panel.open();
            tick();

            const auto acts = panel.acting.contains (entry.action);
            const auto where = juce::String (panel.name) + ", " + entry.name;

            // Button and key must agree: the button is enabled exactly when its key acts. The edit
            // bar is exempt, as the buttons behind it keep their state.
            if (auto* button = buttonFor (entry.action); button != nullptr && panel.coversTheButtons)
            {
                EXPECT_EQ (button->isEnabled(), acts) << where;
            }

            const auto before = look();
            pressInFront (entry.action);
            tick();
            // Passes when the look changed for a key that should act, or stayed equal for one that
            // should not.
            EXPECT_EQ (look() == before, ! acts) << where;

            // The record and punch keys can leave a take running, which must end before the next
            // window is arranged.
            recorder().abandonTake();
        }
    }
}

TEST_F (PanelKeys, BehindAPanelTheEditBarDoesNotOpen)
{
    for (const auto& panelButton : { "Export", "Master" })
    {
        arrange();
        click (panelButton);
        openTheEditBar();
        EXPECT_EQ (find<EditBar>(), nullptr) << panelButton;
    }
}
} // namespace bv::test
