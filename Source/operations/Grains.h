#pragma once

#include "operations/SampleReader.h"

namespace bv
{
/** Short, equally long samples of the room with nobody speaking or breathing in it. */
struct Grains
{
    std::vector<juce::AudioBuffer<float>> audio; ///< The quietest first. Empty when none were found.
    double level = 0.0;                          ///< The RMS amplitude of the room where they were sought.
};

/** Finds up to 24 quiet grains that do not overlap inside a range, reading it once. */
Grains collectGrains (const SampleReader&, double grainSeconds, int64 from, int64 to);
} // namespace bv
