#pragma once

#include "ui/wave/WaveScene.h"

#include <vector>

namespace bv
{
struct RulerTick
{
    int x = 0;
    juce::String label;
};

/** The marks of the time ruler: at round times, about eight across the view, and never so close that their labels
    meet.
*/
std::vector<RulerTick> rulerTicks (const WaveViewport&, double rate);

/** The grid lines in the lane, and their times above it. */
void paintRuler (juce::Graphics&, const WaveScene&);
} // namespace bv
