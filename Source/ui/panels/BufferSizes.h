#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace bv
{
/** The buffer sizes, in samples, that the monitoring latencies Fast, Normal and Safe aim at. */
inline constexpr std::array latencyTargets { 128, 256, 1024 };

/** The offered size nearest to the target, the smaller of two that are equally near. With none, the target itself. */
int snapBufferSize (int target, const juce::Array<int>& offered);

/** The first of the three latencies that snaps to `bufferSize`, or -1 when none does. */
int latencyChoiceFor (int bufferSize, const juce::Array<int>& offered);
} // namespace bv
