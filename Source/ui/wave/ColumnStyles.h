#pragma once

#include <juce_graphics/juce_graphics.h>

// The two looks of a waveform. Both draw column 0 at the area's left edge: mastered audio in amber, raw in blue.

namespace bv
{
class WaveColumns;

using ColumnStyle = void (*) (juce::Graphics&, juce::Rectangle<int> area, const WaveColumns&);

/** The lane's: from the lowest sample to the highest, with the RMS level over it in a lighter shade. */
void drawPeaksAndRms (juce::Graphics&, juce::Rectangle<int> area, const WaveColumns&);

/** The overview's: the largest amplitude, mirrored about the middle. */
void drawEnvelope (juce::Graphics&, juce::Rectangle<int> area, const WaveColumns&);
} // namespace bv
