#pragma once

#include "chapter/Chapter.h"

namespace bv
{
/** How a chapter comes by the head and tail that were asked for: too much silence is cut, and too little is padded. */
struct ExportEnds
{
    juce::AudioBuffer<float> headPad; ///< Room tone that rises out of silence. Empty when none is needed.
    SampleRange kept;
    juce::AudioBuffer<float> tailPad; ///< Room tone that sinks into silence. Empty when none is needed.
};

/** An end whose length is 0 is left as it is. Unless both are, this reads the whole chapter to find the speech. */
ExportEnds planEnds (const Chapter&, double headSeconds, double tailSeconds);
} // namespace bv
