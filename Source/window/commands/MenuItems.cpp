/*
 * Builds the four menus of the menu bar and carries out the item that was picked. Both halves meet
 * in the item ids: buildMenu() puts an id on each item, and runMenuItem() maps that id to a method
 * of the window. Whether an item is enabled is decided from a single snapshot of the window's
 * situation, taken when the menu is built. The methods called here make their own checks where
 * they need them, since that snapshot can be out of date by the time of the click.
 */
#include "window/MainComponent.h"

#include "platform/Version.h"
#include "window/widgets/SettingsPane.h"

namespace bv
{
namespace
{
// Each menu has its own block of a hundred, and an entry without a number counts on from the one
// before: fileExport is 102 and editCut is 202. A new item needs an id here, an add() in
// buildMenu() and a case in runMenuItem().
enum MenuItem
{
    fileOpen = 100,
    fileSaveProject,
    fileExport,
    fileExportSelection,
    fileSettings,
    fileQuit,
    fileOpenProject,
    fileSaveProjectFile,

    editUndo = 200,
    editRedo,
    editCut,
    editCopy,
    editPaste,
    editDelete,
    editSelectAll,
    editRoomTone,
    editReRecord,

    masteringMaster = 300,
    masteringTest,
    masteringRepairs,
    masteringNoteOnly, ///< Never enabled. The framework allows no item with the id 0.

    helpManual = 400,
    helpShortcuts,
    helpAbout
};

/** Why some of the Mastering menu is greyed; empty when none of it need be. */
juce::String masteringNote (const Situation& now)
{
    // The first reason that applies wins, so the user is told one thing to put right at a time.
    if (! now.idle())
        return "Stop the transport first";

    if (now.panelOpen)
        return "Close the panel at the bottom first";

    if (! now.hasAudio)
        return "No audio on this track yet";

    // With audio but no selection, the rest of the menu can still be enabled. This note is there
    // for the repairs item, the one entry in that menu that needs a selection.
    return now.hasSelection ? "" : "Select part of the waveform for the rest";
}
} // namespace

juce::PopupMenu MainComponent::buildMenu (int index)
{
    juce::PopupMenu menu;
    // Taken once, so that the items of one menu cannot contradict each other.
    const auto now = situation();
    const bool ready = now.ready();

    // The key is only shown beside the item. It is keyPressed() that acts on it.
    const auto add = [&] (int id, const juce::String& text, bool enabled, Action action = Action::none)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        item.shortcutKeyDescription = action != Action::none ? preferences.keymap.describe (action) : juce::String();
        menu.addItem (std::move (item));
    };

    // clang-format off
    switch (index)
    {
        case 0:   // File
            add (fileOpenProject, juce::String::fromUTF8 ("Open Project File\xe2\x80\xa6"), ready);
            add (fileOpen, juce::String::fromUTF8 ("Open Audio File\xe2\x80\xa6"), ready);
            add (fileSaveProjectFile, juce::String::fromUTF8 ("Save Project File\xe2\x80\xa6"), ready);
            // Unlike its neighbours, this goes by idle() alone and not by the ready flag.
            add (fileSaveProject, juce::String::fromUTF8 ("Save a flat copy\xe2\x80\xa6"), now.idle() && now.hasAudio);
            menu.addSeparator();
            add (fileExport, juce::String::fromUTF8 ("Export chapter\xe2\x80\xa6"), ready && now.hasAudio);
            add (fileExportSelection, juce::String::fromUTF8 ("Export selection\xe2\x80\xa6"),
                 ready && now.hasSelection);
            menu.addSeparator();
            add (fileSettings, juce::String::fromUTF8 ("Settings\xe2\x80\xa6"), true);
           #if ! JUCE_MAC
            // On macOS the application menu already offers Quit.
            menu.addSeparator();
            add (fileQuit, "Quit", true);
           #endif
            break;

        case 1:   // Edit
            add (editUndo, "Undo", ready && now.canUndo, Action::undo);
            add (editRedo, "Redo", ready && now.canRedo, Action::redo);
            menu.addSeparator();
            add (editCut, "Cut", ready && now.hasSelection);
            add (editCopy, "Copy", ready && now.hasSelection);
            add (editPaste, "Paste", ready && now.canPaste);
            add (editDelete, "Delete", ready && now.hasSelection, Action::deleteSelection);
            menu.addSeparator();
            add (editSelectAll, "Select all", ready && now.hasAudio, Action::selectAll);
            menu.addSeparator();
            add (editRoomTone, "Replace with room tone", ready && now.hasSelection, Action::roomTone);
            // Needs no selection, unlike the items above that change a range.
            add (editReRecord, "Re-record this part", ready, Action::record);
            break;

        case 2:   // Mastering
            // An empty note adds neither the greyed line nor the separator under it.
            if (const auto note = masteringNote (now); note.isNotEmpty())
            {
                add (masteringNoteOnly, note, false);
                menu.addSeparator();
            }

            // Mastering asks for raw audio, where the test below is content with any audio.
            add (masteringMaster, now.masterCaption(), ready && now.hasRawAudio);
            add (masteringTest, "Test against the ACX levels", ready && now.hasAudio);
            menu.addSeparator();
            add (masteringRepairs, juce::String::fromUTF8 ("Repairs for the selection\xe2\x80\xa6"),
                 ready && now.hasSelection);
            break;

        case 3:   // Help
            add (helpManual, juce::String ("How ") + productName + " works", true);
            add (helpShortcuts, juce::String::fromUTF8 ("Keyboard shortcuts\xe2\x80\xa6"), true);
            menu.addSeparator();
            add (helpAbout, juce::String ("About ") + productName, true);
            break;

        default:
            break;
    }
    // clang-format on

    return menu;
}

void MainComponent::runMenuItem (int id)
{
    // clang-format off
    switch (id)
    {
        case fileOpenProject:     chooseAndOpenProject(); break;
        case fileOpen:            chooseAndOpen(); break;
        // The empty callback is allowed: nothing here waits for the outcome, whereas saveAndQuit()
        // passes one in.
        case fileSaveProjectFile: saveProjectFile ({}); break;
        case fileSaveProject:     saveProject(); break;
        case fileExport:          showExport(); break;
        case fileExportSelection: exportSelection (recorder.selection()); break;
        case fileSettings:        showDeviceSettings (SettingsPane::audio); break;
        // This asks the application to quit and does not end it here, so the application can still
        // put questions first.
        case fileQuit:            juce::JUCEApplicationBase::getInstance()->systemRequestedQuit(); break;

        // Undo and redo share one path and differ just in the Chapter method that is passed.
        case editUndo:            stepHistory (&Chapter::undo); break;
        case editRedo:            stepHistory (&Chapter::redo); break;
        case editCut:             cutRange (recorder.selection()); break;
        case editCopy:            copyRange (recorder.selection()); break;
        case editPaste:           pasteOver (selectionOrCursor()); break;
        case editDelete:          doDelete(); break;
        case editSelectAll:       selectAll(); break;
        case editRoomTone:        doRoomTone(); break;
        case editReRecord:        startTake (false); break;

        // Nothing is mastered yet at this point. The item opens the strip, and the job starts when
        // the user applies it.
        case masteringMaster:     showStrip(); break;
        // The true marks a request by the user, which runs as a visible job and is dropped when
        // the window is busy.
        case masteringTest:       remeasure (true); break;
        // A menu pick has no position over the waveform, so the bar is placed at the middle of the
        // view.
        case masteringRepairs:    showEditBar (waveView.getScreenBounds().getCentre()); break;

        case helpManual:          showManual(); break;
        // Shortcuts, settings and about are tabs of the same window, told apart by this argument.
        case helpShortcuts:       showDeviceSettings (SettingsPane::shortcuts); break;
        case helpAbout:           showDeviceSettings (SettingsPane::about); break;

        // An id without a case, such as masteringNoteOnly, does nothing.
        default:                  break;
    }
    // clang-format on
}
} // namespace bv
