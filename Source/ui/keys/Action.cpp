#include "ui/keys/Action.h"

namespace bv
{
// Supplies the table of actions from which Keymap takes its default keys and walks through what it
// stores. Rows must stay in the order of the enum, one for each action before Action::none. A
// missing row would still compile: the array would end in a zeroed entry, which reads as playStop
// with null names and key code 0, and resetting the keymap would then clear the key of playStop.
const std::array<ActionEntry, numActions>& entries()
{
    using Key = juce::KeyPress;

    // The framework's key codes are not compile-time constants, so the table is built on first use.
    static const std::array<ActionEntry, numActions> table { {
        { Action::playStop, "Play / stop", "Plays from the cursor, or stops a take and keeps it", Key::spaceKey },
        { Action::punchAndRoll, "Punch and roll", "Rolls in and records over everything after the cursor", '`' },
        { Action::record, "Record", "Records at the cursor, or over the selection", 'r' },
        { Action::keepTake, "Keep take", "Ends the take and keeps it", Key::returnKey },
        { Action::abandonTake, "Abandon take", "Ends the take and throws it away", Key::escapeKey },
        { Action::deleteSelection, "Delete", "Removes the selection and closes the gap", Key::deleteKey },
        { Action::roomTone, "Room tone", "Replaces the selection with the silence from your room", 't' },
        { Action::selectAll, "Select all", "Selects the whole chapter", 'a' },
        { Action::undo, "Undo", "Takes back the last edit", ',' },
        { Action::redo, "Redo", "Puts it back", '.' },
        { Action::zoomIn, "Zoom in", "Closer in on the waveform", '=' },
        { Action::zoomOut, "Zoom out", "Further out", '-' },
        { Action::fitChapter, "Fit the chapter", "Shows the whole chapter at once", '0' },
        { Action::fitSelection, "Fit the selection", "Fills the window with what is selected", 'f' },
    } };

    // The table lives until the program ends, so callers may keep the reference.
    return table;
}
} // namespace bv
