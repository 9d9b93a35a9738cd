/*
 * Divides a bottom panel into a title row and a body, and draws and wires the pieces that such
 * panels share. headerOf() and bodyOf() cut the same bounds by the same margins and header height,
 * so the two areas meet without overlapping and callers need not store either. paintBackground()
 * fills the whole bounds, so it has to run before any title or text is drawn.
 */
#include "ui/panels/PanelParts.h"

#include "ui/theme/Theme.h"

#include <algorithm>

namespace bv::panel
{
namespace
{
constexpr int headerHeight = 32;
constexpr int bottomMargin = 12;
} // namespace

juce::Rectangle<int> headerOf (juce::Rectangle<int> bounds)
{
    return bounds.reduced (sideMargin, 0).removeFromTop (headerHeight);
}

juce::Rectangle<int> bodyOf (juce::Rectangle<int> bounds)
{
    auto body = bounds.reduced (sideMargin, 0);
    body.removeFromTop (headerHeight);
    // A panel 168 pixels high keeps 168 - 32 - 12 = 124 for its controls.
    body.removeFromBottom (bottomMargin);
    return body;
}

void paintBackground (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    setVerticalGradient (g, bounds.toFloat(), pal().panel, pal().window);
    g.fillRect (bounds);
    g.setColour (pal().amberDeep);
    g.fillRect (bounds.withHeight (1));
}

void paintTitle (juce::Graphics& g, juce::Rectangle<int>& header, const juce::String& title, int leastWidth)
{
    constexpr int gapAfter = 12;

    const auto font = uiFont (14.0f, true);
    const auto width = std::max (leastWidth, juce::roundToInt (textWidth (font, title)) + gapAfter);
    drawFittedLine (g, header.removeFromLeft (width), title, pal().text, font);
}

void drawFittedLine (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                     const juce::Font& font, juce::Justification justification)
{
    constexpr float narrowestScale = 0.8f;

    g.setColour (colour);
    g.setFont (font);
    g.drawFittedText (text, area, justification, 1, narrowestScale);
}

void addButton (juce::Component& parent, juce::TextButton& button, const juce::String& caption,
                const std::function<void()>& action)
{
    button.setButtonText (caption);
    button.setWantsKeyboardFocus (false);
    // The reference leads to the caller's own function object, so a callback assigned after this
    // call is still found at the click.
    button.onClick = [&action]
    {
        // A copy, since the action may delete the panel that holds the original.
        if (const auto copy = action)
            copy();
    };

    parent.addAndMakeVisible (button);
}
} // namespace bv::panel
