#pragma once

#include <juce_graphics/juce_graphics.h>

namespace bv
{
/** The interface font: DejaVu Sans where it is installed, otherwise the system's sans-serif. */
juce::Font uiFont (float height, bool bold = false);

/** The font for figures: DejaVu Sans Mono where it is installed, otherwise the system's monospaced face. */
juce::Font monoFont (float height);

/** The width of one line of text, in pixels. */
float textWidth (const juce::Font&, const juce::String& text);

/** Lays text out from the top left, wrapped between words. */
juce::TextLayout layOutText (const juce::String& text, const juce::Font&, juce::Colour, int width);
} // namespace bv
