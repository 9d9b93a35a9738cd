#pragma once

#include "chapter/Segment.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <vector>

namespace bv
{
/** The memory of a stereo queue between two threads: a window of `capacity` samples onto a stream, addressed by stream
    position. Its owner decides which thread may touch which positions. Nothing in it allocates after construction.
*/
class SampleRing
{
public:
    static constexpr int numChannels = 2;

    explicit SampleRing (int capacityInSamples) : capacity (capacityInSamples)
    {
        for (auto& channel : channels)
            channel.resize (static_cast<std::size_t> (capacity));
    }

    /** Calls visit (piece, offset) for the one or two unbroken pieces that hold `count` samples from `position`. Each
        piece is a juce::AudioBuffer over the ring's own memory, and begins `offset` samples after `position`.
    */
    template <typename Visit>
    void visitPieces (int64 position, int count, Visit&& visit)
    {
        const std::array<float*, numChannels> data { channels[0].data(), channels[1].data() };

        for (int offset = 0; offset < count;)
        {
            const auto start = static_cast<int> ((position + offset) % capacity);
            juce::AudioBuffer<float> piece (data.data(), numChannels, start,
                                            std::min (count - offset, capacity - start));
            visit (piece, offset);
            offset += piece.getNumSamples();
        }
    }

    const int capacity;

private:
    std::array<std::vector<float>, numChannels> channels;
};
} // namespace bv
