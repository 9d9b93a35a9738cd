/*
 * Each channel has its own ring, and one shared position marks where the next block goes. A block
 * is written to the ring and then overwritten in place with older audio. prepare() must come
 * first, since the position wraps by a capacity that starts at 0.
 */
#include "dsp/detail/DelayLine.h"

#include <algorithm>

namespace strip
{
void DelayLine::prepare (std::size_t numChannels, std::size_t longestDelay)
{
    // A whole block goes in before any of it comes out.
    capacity = longestDelay + maxBlockFrames;
    rings.assign (numChannels, std::vector<double> (capacity));
    delay = longestDelay;
    position = 0;
}

void DelayLine::reset() noexcept
{
    for (auto& ring : rings)
        std::ranges::fill (ring, 0.0);

    position = 0;
}

void DelayLine::process (const Block& block) noexcept
{
    for (std::size_t c = 0; c < block.numChannels; ++c)
    {
        // Writing first saves the input before read() replaces it, and lets a delay of 0 give the
        // block back unchanged.
        write (rings[c], block.channel (c));
        read (rings[c], block.channel (c));
    }

    position = (position + block.numFrames) % capacity;
}

void DelayLine::write (std::span<double> ring, std::span<const double> samples) const noexcept
{
    const auto beforeWrap = std::min (samples.size(), capacity - position);
    std::ranges::copy (samples.first (beforeWrap), ring.subspan (position).begin());
    std::ranges::copy (samples.subspan (beforeWrap), ring.begin());
}

void DelayLine::read (std::span<const double> ring, std::span<double> samples) const noexcept
{
    // Adding the capacity keeps the unsigned difference from wrapping: position 0, capacity 496
    // and delay 240 give 256.
    const auto start = (position + capacity - delay) % capacity;
    const auto beforeWrap = std::min (samples.size(), capacity - start);
    std::ranges::copy (ring.subspan (start, beforeWrap), samples.begin());
    std::ranges::copy (ring.first (samples.size() - beforeWrap), samples.subspan (beforeWrap).begin());
}
} // namespace strip
