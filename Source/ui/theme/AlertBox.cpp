/*
 * Gives the framework's alert window its own layout, painting and handling of Return. The
 * constructor adds the buttons through the base class, collects them from its children and then
 * calls arrange(), which measures the texts, sizes the window and places the buttons. That order
 * matters, because the buttons' widths help to decide the width of the box. paint() does no
 * measuring, and draws the stored texts in the stored areas.
 */
#include "ui/theme/AlertBox.h"

#include "ui/theme/Theme.h"

#include <algorithm>
#include <utility>

namespace bv
{
namespace
{
constexpr auto margin = 24;
constexpr auto iconSize = 34;
constexpr auto textLeft = margin + iconSize + 18;
constexpr auto usualTextWidth = 400;
constexpr auto widestText = 860;
constexpr auto buttonGap = 10;

int wholePixels (float length)
{
    // Goes past the length even when it is whole, so that measured text has room: 100.2 and 100.0
    // both give 101.
    return static_cast<int> (length) + 1;
}

int widthOfButton (const juce::String& text)
{
    // The caption gets 36 pixels of padding in all. One 60.3 wide makes a button of 61 + 36 = 97,
    // while a short one stays at 88.
    return std::max (88, wholePixels (textWidth (uiFont (13.0f, true), text)) + 36);
}

std::pair<const char*, juce::Colour> iconOf (juce::MessageBoxIconType type)
{
    switch (type)
    {
        case juce::MessageBoxIconType::WarningIcon: return { "!", pal().bad };
        case juce::MessageBoxIconType::InfoIcon: return { "i", pal().blue };
        default: return { "?", pal().amber };
    }
}

void drawIcon (juce::Graphics& g, juce::MessageBoxIconType type)
{
    if (type == juce::MessageBoxIconType::NoIcon)
        return;

    const auto [sign, colour] = iconOf (type);
    const juce::Rectangle<int> circle (margin, margin - 2, iconSize, iconSize);

    g.setColour (colour.withAlpha (0.16f));
    g.fillEllipse (circle.toFloat());
    g.setColour (colour);
    // Half the line's thickness is taken off each side, so the ring stays within the filled
    // circle.
    g.drawEllipse (circle.toFloat().reduced (0.75f), 1.5f);
    drawTextLine (g, circle, sign, colour, uiFont (21.0f, true), juce::Justification::centred);
}
} // namespace

juce::Font AlertBox::titleFont()
{
    return uiFont (16.0f, true);
}

juce::Font AlertBox::messageFont()
{
    return uiFont (13.5f);
}

AlertBox::AlertBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                    const juce::StringArray& buttonTexts, int fallback, juce::Component* associated)
    : juce::AlertWindow (title, message, icon, associated)
{
    // Three buttons with `fallback` at 2 report 1, 2 and 0.
    for (int i = 0; i < buttonTexts.size(); ++i)
        addButton (buttonTexts[i], i == fallback ? 0 : i + 1);

    // The base class keeps its buttons to itself, but stacks them in the order they were added.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            answers.push_back (button);

    arrange (message, associated);
}

void AlertBox::arrange (const juce::String& message, juce::Component* centreOn)
{
    titleText = layOutText (getName(), titleFont(), pal().text, usualTextWidth);
    messageText = layOutText (message, messageFont(), pal().text, usualTextWidth);

    // A path has nowhere to wrap, so it widens the box.
    auto width = wholePixels (std::max (titleText.getWidth(), messageText.getWidth()));
    width = std::clamp (width, usualTextWidth, widestText);

    // Starts one gap below zero, since the loop adds a gap for each button and the last needs
    // none: two buttons of 88 make -10 + 98 + 98 = 186.
    auto buttonsWidth = -buttonGap;

    for (const auto* button : answers)
        buttonsWidth += widthOfButton (button->getButtonText()) + buttonGap;

    // This follows the clamp, so a long row of buttons may widen the box beyond `widestText`.
    width = std::max (width, buttonsWidth);
    titleArea = { textLeft, margin, width, wholePixels (titleText.getHeight()) };
    messageArea = { textLeft, titleArea.getBottom() + 10, width, wholePixels (messageText.getHeight()) };

    auto row = juce::Rectangle<int> (textLeft, messageArea.getBottom() + margin, width, buttonHeight)
                   .removeFromRight (buttonsWidth);
    // The row ends at the lower right corner of the contents, so that corner plus the margin is
    // the window's size. With texts 400 wide the window is 76 + 400 + 24 = 500 wide.
    centreAroundComponent (centreOn, row.getRight() + margin, row.getBottom() + margin);

    for (auto* button : answers)
    {
        button->setBounds (row.removeFromLeft (widthOfButton (button->getButtonText())));
        row.removeFromLeft (buttonGap);
    }
}

void AlertBox::paint (juce::Graphics& g)
{
    g.fillAll (pal().panel);
    g.setColour (pal().amberDeep);
    g.drawRect (getLocalBounds());

    drawIcon (g, getAlertType());
    titleText.draw (g, titleArea.toFloat());
    messageText.draw (g, messageArea.toFloat());
}

bool AlertBox::keyPressed (const juce::KeyPress& key)
{
    // A focused button gets the key first, so Return arrives here when no button has used it.
    // Other keys go to the base class, which handles Escape.
    if (! key.isKeyCode (juce::KeyPress::returnKey) || answers.empty())
        return juce::AlertWindow::keyPressed (key);

    answers.front()->triggerClick();
    return true;
}
} // namespace bv
