#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the edit bar and the two panels at the bottom of the window have in common.

namespace bv::panel
{
constexpr int sideMargin = 20;

/** A bottom panel's title row, and the room for controls below it. Both lie within the side margins. */
juce::Rectangle<int> headerOf (juce::Rectangle<int> bounds);
juce::Rectangle<int> bodyOf (juce::Rectangle<int> bounds);

void paintBackground (juce::Graphics&, juce::Rectangle<int> bounds);

/** Draws a bold title, and takes the room that it needs, `leastWidth` or more, from the left of `header`. */
void paintTitle (juce::Graphics&, juce::Rectangle<int>& header, const juce::String& title, int leastWidth);

/** Draws one line of text, narrowed a little to fit, and beyond that shortened with an ellipsis. */
void drawFittedLine (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text, juce::Colour,
                     const juce::Font&, juce::Justification = juce::Justification::centredLeft);

/** Adds a button that leaves the keyboard focus where it is. `action` is looked up on each click, so it must
    outlive the button; it may be empty, and may delete them both.
*/
void addButton (juce::Component& parent, juce::TextButton&, const juce::String& caption,
                const std::function<void()>& action);
} // namespace bv::panel
