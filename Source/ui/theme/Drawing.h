#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
/** Draws a label in bold, letter-spaced capitals. It shrinks to fit, and gives up its spacing before it gets small. */
void drawLabel (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text, juce::Colour, float height,
                juce::Justification);

/** The text and font height that drawLabel() uses in a given width. */
struct FittedLabel
{
    juce::String text;
    float height = 0.0f;
};

FittedLabel fitLabel (const juce::String& text, float height, int width);

/** Draws one line of text, which is cut off without an ellipsis where the area ends. */
void drawTextLine (juce::Graphics&, juce::Rectangle<int> area, const juce::String& text, juce::Colour,
                   const juce::Font&, juce::Justification = juce::Justification::centredLeft);

/** Draws a raised panel with square corners. */
void drawPanel (juce::Graphics&, juce::Rectangle<float> area);

/** Draws a recessed well with rounded corners. */
void drawWell (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius);

/** The flat, faded face that a control shows while it is disabled, whatever it would show otherwise. */
void drawDisabledFace (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius);

/** Fills a rounded area, and outlines it with one pixel just inside its edge. */
void drawOutlinedBox (juce::Graphics&, juce::Rectangle<float> area, float cornerRadius, juce::Colour fill,
                      juce::Colour outline);

/** Makes the current fill a gradient from the top of the area to its bottom. */
void setVerticalGradient (juce::Graphics&, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);
} // namespace bv
