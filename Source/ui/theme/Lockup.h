#pragma once

#include <juce_graphics/juce_graphics.h>

// The lockup is the product's mark: soft waveform bars behind its name, with the tag line underneath.

namespace bv
{
/** The width of the lockup's text, plus the `gap` by which the bars run on to its right. */
float lockupWidth (float nameHeight, float gap);

/** The height of the lockup's text. */
float lockupHeight (float nameHeight);

/** Draws the lockup at the left of the area, centred vertically, and returns lockupWidth(). The bars begin a little
    to the left of the area. `level` (0 to 1) is how far they have grown.
*/
float drawLockup (juce::Graphics&, juce::Rectangle<float> area, float nameHeight, float level, float textAlpha,
                  float gap);

/** The width that the main window's header reserves for the lockup. */
int markSpan();

/** Draws the lockup where it belongs in the main window's header. */
void drawHeaderLockup (juce::Graphics&, juce::Rectangle<int> header);
} // namespace bv
