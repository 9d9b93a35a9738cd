#pragma once

#include "ui/wave/WaveScene.h"

namespace bv
{
/** The amber band and its two edges, which go under the waveform. */
void paintSelection (juce::Graphics&, const WaveScene&);

/** The grip on the edge that is under the pointer, and its time while it is dragged. These go over the waveform. */
void paintSelectionHandle (juce::Graphics&, const WaveScene&);
} // namespace bv
