#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <span>
#include <vector>

namespace bv::test
{
/** Mono audio at the one rate that these tests use. */
using Samples = std::vector<float>;

inline constexpr int samplesPerSecond = 44100;

constexpr juce::int64 samplesIn (double seconds)
{
    return static_cast<juce::int64> (seconds * samplesPerSecond);
}

/** The first channel of an audio file. */
Samples samplesOf (const juce::File&);

/** Whether `whole` holds `part` in one piece, sample for sample, to the precision of a recorded take. */
bool contains (std::span<const float> whole, std::span<const float> part);

/** Where `whole` first holds `part` so, or nothing. */
std::optional<juce::int64> positionOf (std::span<const float> whole, std::span<const float> part);

/** A sound server fills in with digital silence when a busy machine is late with a block. */
Samples withoutSilence (Samples);
} // namespace bv::test
