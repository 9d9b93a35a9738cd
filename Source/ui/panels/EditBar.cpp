/*
 * Turns clicks, wheel turns and keys on the bar into callbacks, and draws the state that results.
 * Clicks on the dials go through clickDial(), which either toggles the one armed dial or reports a
 * request; wheel steps are then sent to whichever dial is armed. The table of dials sets their
 * order from left to right, and hit testing and painting share the same cell geometry. The texts
 * under the dials come from the owner through setValueText(), and they also decide whether a click
 * dial looks lit.
 */
#include "ui/panels/EditBar.h"

#include "ui/panels/DialCell.h"
#include "ui/panels/PanelParts.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bv
{
namespace
{
using Dial = EditBar::Dial;

struct DialRow
{
    Dial dial;
    const char* label;
    const char* hint;
};

constexpr std::array<DialRow, 4> dials { { { Dial::volume, "Volume", "scroll to raise or lower this clip" },
                                           { Dial::spacing, "Spacing", "scroll to lengthen or shorten this pause" },
                                           { Dial::noise, "Noise", "click again for more" },
                                           { Dial::plosive, "Plosive", "click again for more" } } };

// Layout, hit testing and painting all count on this, so a row added to the table narrows the
// cells by itself. The value array in the class has its own fixed size and must keep a slot for
// each Dial, none included.
constexpr int numDials = static_cast<int> (dials.size());
constexpr int sideMargin = 12;
constexpr int gap = 6;
constexpr int buttonHeight = 34;

constexpr auto notApplied = "none";
constexpr auto noValue = "--";

const DialRow& rowAt (int index)
{
    return dials[static_cast<std::size_t> (index)];
}

const DialRow& rowOf (Dial dial)
{
    // The dial must have a row: Dial::none has none, and the search would then give the end
    // iterator, which must not be dereferenced. The header asks only while a dial is armed.
    return *std::ranges::find (dials, dial, &DialRow::dial);
}

bool isScrollDial (Dial dial)
{
    return dial == Dial::volume || dial == Dial::spacing;
}

juce::String lengthTextFor (double seconds)
{
    // 0.25 gives "250 ms" and 1.5 gives "1.50 s".
    return seconds < 1.0 ? juce::String (std::lround (seconds * 1000.0)) + " ms" : EditBar::secondsText (seconds);
}

int stepsOf (const juce::MouseWheelDetails& wheel)
{
    constexpr float smallestDelta = 0.0001f;
    constexpr float stepsPerSmoothUnit = 6.0f;

    if (std::abs (wheel.deltaY) < smallestDelta)
        return 0;

    // A smooth device sends fractions, so 0.5 becomes 3 steps and 0.05 rounds to 0. A notched
    // wheel gives one step per event, however large its delta.
    if (wheel.isSmooth)
        return static_cast<int> (std::lround (wheel.deltaY * stepsPerSmoothUnit));

    return wheel.deltaY > 0.0f ? 1 : -1;
}

void layOutRow (juce::Rectangle<int> row, std::initializer_list<juce::Component*> buttons)
{
    const auto count = static_cast<int> (buttons.size());
    // The gaps are taken off before the division: a row 408 wide gives four buttons (408 - 18) / 4
    // = 97 each, and three buttons 132 each. The floor of 0 keeps a very narrow row from yielding
    // negative widths.
    const auto width = std::max ((row.getWidth() - gap * (count - 1)) / count, 0);

    for (auto* button : buttons)
        button->setBounds (row.removeFromLeft (width + gap).withWidth (width));
}
} // namespace

EditBar::EditBar (double seconds, double gainDb, bool forSelection)
    : lengthText (forSelection ? lengthTextFor (seconds) : "cursor"),
      hasSelection (forSelection)
{
    setValueText (Dial::volume, hasSelection ? gainText (gainDb) : noValue);
    setValueText (Dial::spacing, noValue);
    setValueText (Dial::noise, hasSelection ? notApplied : noValue);
    setValueText (Dial::plosive, hasSelection ? notApplied : noValue);

    addAction (cutButton, "Cut", onCut, hasSelection);
    addAction (copyButton, "Copy", onCopy, hasSelection);
    addAction (pasteButton, "Paste", onPaste, false);
    addAction (exportButton, juce::String::fromUTF8 ("Export…"), onExport, hasSelection);
    addAction (deleteButton, "Delete", onDelete, hasSelection);
    addAction (roomToneButton, "Room tone", onRoomTone, hasSelection);
    addAction (reRecordButton, "Re-record", onReRecord, true);
    panel::addButton (*this, applyButton, "Apply", onClose);

    deleteButton.setColour (juce::TextButton::buttonColourId, hasSelection ? pal().amber : pal().raised);
    deleteButton.setColour (juce::TextButton::textColourOffId, hasSelection ? pal().panel : pal().text);

    setWantsKeyboardFocus (true);
    // Runs resized(), which places the buttons.
    setSize (width, height);
}

void EditBar::addAction (juce::TextButton& button, const juce::String& caption, const std::function<void()>& action,
                         bool enabled)
{
    panel::addButton (*this, button, caption, action);
    button.setEnabled (enabled);

    // Set after addButton() so that this handler is the one that stays. The action is held by
    // reference, so a callback that the owner assigns after construction is still found; the
    // argument must therefore be a member of the bar, not a temporary.
    button.onClick = [this, &action]
    {
        // Copies, since an action may close the box that owns the bar, and onClose must follow all the same.
        for (const auto& callback : { action, onClose })
            if (callback)
                callback();
    };
}

juce::String EditBar::gainText (double gainDb)
{
    constexpr double readsAsZeroDb = 0.05;

    // Without this, 0.04 would read "+0.0 dB" and -0.04 "-0.0 dB".
    if (std::abs (gainDb) < readsAsZeroDb)
        return "0.0 dB";

    return (gainDb > 0.0 ? "+" : "") + juce::String (gainDb, 1) + " dB";
}

juce::String EditBar::secondsText (double seconds)
{
    return juce::String (seconds, 2) + " s";
}

void EditBar::setValueText (Dial dial, const juce::String& text)
{
    valueTexts[static_cast<std::size_t> (dial)] = text;
    repaint();
}

const juce::String& EditBar::valueText (Dial dial) const noexcept
{
    return valueTexts[static_cast<std::size_t> (dial)];
}

void EditBar::setNotice (const juce::String& text)
{
    if (std::exchange (noticeText, text) != text)
        repaint();
}

//======================================================================================================================
void EditBar::resized()
{
    const auto content = getLocalBounds().reduced (sideMargin, 10);

    // The y values are absolute. At the full height of 220 the button rows cover 34 to 68 and 70
    // to 104, the dials 112 to 168, and Apply 176 to 210, so a change to one must leave room for
    // its neighbours.
    layOutRow (content.withY (34).withHeight (buttonHeight), { &cutButton, &copyButton, &pasteButton, &exportButton });
    layOutRow (content.withY (70).withHeight (buttonHeight), { &deleteButton, &roomToneButton, &reRecordButton });
    applyButton.setBounds (juce::Rectangle (content).removeFromBottom (buttonHeight));
}

juce::Rectangle<int> EditBar::dialCell (int index) const noexcept
{
    const auto row = getLocalBounds().reduced (sideMargin, 0).withTrimmedTop (112).withTrimmedBottom (52);
    // At the full width the row is 408 wide, so the pitch is 102 and each cell 96, with left edges
    // at 12, 114, 216 and 318.
    const auto pitch = row.getWidth() / numDials;

    return row.withX (row.getX() + index * pitch).withWidth (std::max (pitch - gap, 0));
}

int EditBar::dialAt (juce::Point<int> position) const noexcept
{
    // The gaps between cells belong to no dial: x = 110 falls between the first two and gives -1.
    for (int index = 0; index < numDials; ++index)
        if (dialCell (index).contains (position))
            return index;

    return -1;
}

//======================================================================================================================
void EditBar::mouseMove (const juce::MouseEvent& event)
{
    setHoverDial (dialAt (event.getPosition()));
}

void EditBar::mouseExit (const juce::MouseEvent&)
{
    setHoverDial (-1);
}

void EditBar::mouseDown (const juce::MouseEvent& event)
{
    if (const auto index = dialAt (event.getPosition()); index >= 0)
        clickDial (rowAt (index).dial);
}

void EditBar::clickDial (Dial dial)
{
    if (! isActive (dial))
        return;

    // Focus is what brings Escape to keyPressed() while a dial is armed. JUCE asserts when focus
    // is requested for a component that is not showing.
    if (isShowing())
        grabKeyboardFocus();

    if (isScrollDial (dial))
    {
        // A notice outranks the armed dial's hint in the header, so it has to go for the hint to
        // be seen.
        setNotice ({});
        arm (armed == dial ? Dial::none : dial);
    }
    else
    {
        // Disarming comes first, so the owner hears onArm with Dial::none, if a dial was armed,
        // before it is asked for the pass.
        arm (Dial::none);

        if (onDialClick)
            onDialClick (dial);
    }
}

void EditBar::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The pointer's position plays no part: the armed dial gets the steps even when the wheel
    // turns over another cell.
    if (const auto steps = stepsOf (wheel); armed != Dial::none && steps != 0 && onScroll)
        onScroll (armed, steps);
}

bool EditBar::keyPressed (const juce::KeyPress& key)
{
    // Escape is used up here only while a dial is armed; otherwise it goes to the owner like other
    // keys. With no onKey set the answer is false, and JUCE offers the key to the parent.
    if (armed == Dial::none || ! key.isKeyCode (juce::KeyPress::escapeKey))
        return onKey && onKey (key);

    arm (Dial::none);
    return true;
}

bool EditBar::isActive (Dial dial) const noexcept
{
    return hasSelection || dial == Dial::spacing;
}

void EditBar::arm (Dial dial)
{
    // The new state is stored before onArm runs, so armedDial() is already right inside the
    // callback. Arming what is already armed reports nothing.
    if (std::exchange (armed, dial) == dial)
        return;

    repaint();

    if (onArm)
        onArm (dial);
}

void EditBar::setHoverDial (int index)
{
    // Mouse moves arrive in quick succession, and most leave the pointer over the same cell, so
    // only a change repaints.
    if (std::exchange (hoverDial, index) != index)
        repaint();
}

//======================================================================================================================
void EditBar::paint (juce::Graphics& g)
{
    constexpr float corner = 11.0f;
    const auto body = getLocalBounds().toFloat().reduced (0.5f);

    setVerticalGradient (g, body, pal().raised.brighter (0.05f), pal().raisedLow);
    g.fillRoundedRectangle (body, corner);
    g.setColour (pal().line.brighter (0.2f));
    g.drawRoundedRectangle (body, corner, 1.0f);

    paintHeader (g);

    for (int index = 0; index < numDials; ++index)
        paintDial (g, index);
}

void EditBar::paintHeader (juce::Graphics& g) const
{
    auto header = getLocalBounds().reduced (14, 0).removeFromTop (30);
    // Cuts the length's strip off the header, so the hint drawn afterwards has only the rest.
    panel::drawFittedLine (g, header.removeFromLeft (70), lengthText, pal().dim, monoFont (12.0f));

    const auto drawHint = [&] (const juce::String& text, juce::Colour colour, bool bold)
    { panel::drawFittedLine (g, header, text, colour, uiFont (11.0f, bold), juce::Justification::centredRight); };

    // The first match wins: a notice, then the armed dial's hint, then the text for a selection or
    // a cursor.
    if (noticeText.isNotEmpty())
        drawHint (noticeText, pal().bad, true);
    else if (armed != Dial::none)
        drawHint (rowOf (armed).hint + juce::String::fromUTF8 ("  ·  click again or esc to stop"), pal().amber, true);
    else if (hasSelection)
        drawHint (juce::String::fromUTF8 ("selection  ·  space to play"), pal().faint, false);
    else
        drawHint (juce::String::fromUTF8 ("at the cursor  ·  select audio for the rest"), pal().faint, false);
}

void EditBar::paintDial (juce::Graphics& g, int index) const
{
    const auto& row = rowAt (index);
    const auto& value = valueText (row.dial);
    const auto active = isActive (row.dial);
    const auto scrolls = isScrollDial (row.dial);

    const DialCell cell { .label = row.label,
                          .value = value,
                          .active = active,
                          .scrolls = scrolls,
                          .lit = active && (scrolls ? armed == row.dial : value != notApplied),
                          .hovered = hoverDial == index };
    cell.paint (g, dialCell (index));
}
} // namespace bv
