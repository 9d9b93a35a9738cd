/*
 * Maps latency choices to buffer sizes that a device offers, and a size back to its choice,
 * through the same snapping.
 */
#include "ui/panels/BufferSizes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace bv
{
int snapBufferSize (int target, const juce::Array<int>& offered)
{
    // Pairs compare by distance first and by size on a tie: for 256, with 192 and 320 offered,
    // both are 64 away and 192 wins.
    const auto distanceThenSize = [target] (int size) { return std::pair (std::abs (size - target), size); };
    return offered.isEmpty() ? target : std::ranges::min (offered, {}, distanceThenSize);
}

// Several targets can snap to one size. If only 512 is offered, all three do, and the answer is 0.
int latencyChoiceFor (int bufferSize, const juce::Array<int>& offered)
{
    for (std::size_t choice = 0; choice < latencyTargets.size(); ++choice)
        if (snapBufferSize (latencyTargets[choice], offered) == bufferSize)
            return static_cast<int> (choice);

    return -1;
}
} // namespace bv
