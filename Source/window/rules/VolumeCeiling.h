#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace bv
{
/** How far the volume wheel may lift mastered audio with this linear peak. Negative when it is over already. */
inline double headroomDb (float masteredPeak, double ceilingDb) noexcept
{
    return ceilingDb - juce::Decibels::gainToDecibels (static_cast<double> (masteredPeak));
}
} // namespace bv
