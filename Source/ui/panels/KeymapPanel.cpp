/*
 * Lets the user pick an action's row and takes the next key press as its new key. A row's number
 * is the value of its action, and that one number links hit testing, painting and the change to
 * the key map. A click selects a row and takes the keyboard focus, keyPressed() then edits the
 * map, and finishChange() ends the wait and tells the owner. Losing the focus also ends the wait,
 * since no key would arrive.
 */
#include "ui/panels/KeymapPanel.h"

#include "ui/theme/Theme.h"

#include <utility>

namespace bv
{
namespace
{
constexpr auto sideMargin = 16;
constexpr auto rowsTop = 36;
constexpr auto rowHeight = 30;
constexpr auto rowsHeight = static_cast<int> (numActions) * rowHeight;
constexpr auto corner = 6.0f;
constexpr auto nameWidth = 150; ///< The descriptions have what is left before the key.
} // namespace

KeymapPanel::KeymapPanel (Keymap& keymapToEdit) : keymap (keymapToEdit)
{
    // Keeps key presses with the panel: a focused JUCE button would take Return as a click on
    // itself.
    resetButton.setWantsKeyboardFocus (false);
    resetButton.onClick = [this]
    {
        keymap.resetToDefaults();
        finishChange();
    };

    addAndMakeVisible (resetButton);
    setWantsKeyboardFocus (true);
    setSize (460, 516);
}

int KeymapPanel::rowAt (juce::Point<int> point) const
{
    const juce::Rectangle<int> rows (sideMargin, rowsTop, getWidth() - 2 * sideMargin, rowsHeight);
    // The bounds are checked before the division, which rounds towards zero: y = 20 would give -16
    // / 30 = 0 and pass for the first row. Within the rows, y = 70 gives 34 / 30 = 1.
    return rows.contains (point) ? (point.y - rowsTop) / rowHeight : noRow;
}

void KeymapPanel::setRow (int& which, int row)
{
    // Serves both the hovered and the selected row, and repaints only when the one passed in
    // changes.
    if (std::exchange (which, row) != row)
        repaint();
}

void KeymapPanel::finishChange()
{
    // The wait is over before onChange runs, so the owner finds the panel in its resting state. An
    // empty onChange is skipped.
    selectedRow = noRow;
    repaint();
    juce::NullCheckedInvocation::invoke (onChange);
}

void KeymapPanel::mouseMove (const juce::MouseEvent& event)
{
    setRow (hoverRow, rowAt (event.getPosition()));
}

void KeymapPanel::mouseExit (const juce::MouseEvent&)
{
    setRow (hoverRow, noRow);
}

void KeymapPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto row = rowAt (event.getPosition());
    // A second click on the waiting row cancels it, and so does a click outside the rows, where
    // row is noRow.
    setRow (selectedRow, row == selectedRow ? noRow : row);

    if (selectedRow != noRow && isShowing())
        grabKeyboardFocus();
}

void KeymapPanel::focusLost (FocusChangeType)
{
    setRow (selectedRow, noRow);
}

bool KeymapPanel::keyPressed (const juce::KeyPress& key)
{
    // With no row waiting the key is left unused, so it can go on to the parent.
    if (selectedRow == noRow)
        return false;

    // Only the key code is compared, so Escape, Delete and Backspace keep their roles here with
    // modifiers held too, and cannot be bound from this panel.
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        setRow (selectedRow, noRow);
        return true;
    }

    // Valid because a selected row comes from rowAt(), which stays within 0 to numActions - 1.
    const auto action = static_cast<Action> (selectedRow);

    if (key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
        keymap.unbind (action);
    else
        keymap.set (action, key);

    finishChange();
    // The key counts as used, so it is not also passed on to the parent.
    return true;
}

void KeymapPanel::resized()
{
    constexpr auto buttonWidth = 150;
    resetButton.setBounds (getWidth() - sideMargin - buttonWidth, rowsTop + rowsHeight + 12, buttonWidth, 32);
}

void KeymapPanel::paint (juce::Graphics& g)
{
    g.fillAll (pal().panel);

    const auto waiting = selectedRow != noRow;
    const auto* heading =
        waiting ? "PRESS THE KEY YOU WANT  ·  ESC TO BACK OUT  ·  DELETE TO UNBIND" : "CLICK A KEY TO CHANGE IT";

    drawLabel (g, { sideMargin, 10, getWidth() - 2 * sideMargin, 18 }, juce::String::fromUTF8 (heading),
               waiting ? pal().amber : pal().dim, 10.0f, juce::Justification::centredLeft);

    for (const auto& entry : entries())
        paintRow (g, entry);
}

void KeymapPanel::paintRow (juce::Graphics& g, const ActionEntry& entry) const
{
    const auto row = static_cast<int> (entry.action);
    const auto waiting = row == selectedRow;
    // Placed by the action's value rather than by its position in entries(), which keeps the row
    // in step with rowAt().
    auto area = juce::Rectangle<int> (0, rowsTop + row * rowHeight, getWidth(), rowHeight).reduced (sideMargin, 0);

    if (waiting || row == hoverRow)
    {
        g.setColour ((waiting ? pal().amber : pal().text).withAlpha (juce::uint8 { 0x12 }));
        g.fillRoundedRectangle (area.toFloat(), corner);
    }

    // Each cut narrows what the next one gets: at a width of 460 the row has 428, the key takes
    // 128, the margins 24 and the name 150, which leaves 126 for the description. Longer text ends
    // in an ellipsis.
    paintKey (g, entry.action, area.removeFromRight (128).reduced (0, 3), waiting);

    area.removeFromLeft (10);
    area.removeFromRight (14);
    drawTextLine (g, area.removeFromLeft (nameWidth), entry.name, pal().text, uiFont (12.5f));

    g.setColour (pal().faint);
    g.setFont (uiFont (11.0f));
    g.drawText (entry.description, area, juce::Justification::centredLeft, true);
}

void KeymapPanel::paintKey (juce::Graphics& g, Action action, juce::Rectangle<int> box, bool waiting) const
{
    const auto caption = [&] (const juce::String& text, juce::Colour colour)
    { drawTextLine (g, box, text, colour, monoFont (12.0f), juce::Justification::centred); };

    if (waiting)
    {
        drawOutlinedBox (g, box.toFloat(), corner, pal().amber.withAlpha (juce::uint8 { 0x2e }), pal().amber);
        caption ("select key", pal().amber);
        // The prompt replaces the current key, so the two are not drawn over each other.
        return;
    }

    drawWell (g, box.toFloat(), corner);

    if (const auto key = keymap.describe (action); key.isNotEmpty())
        caption (key, pal().text);
    else
        caption ("--", pal().faint);
}
} // namespace bv
