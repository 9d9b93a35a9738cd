/*
 * Loads float audio into a double buffer, measures or scales it there through Block views, and
 * stores it back as float. The views own nothing: load() and copyOf() of one BlockBuffer hand out
 * the same storage, so each call overwrites what the earlier view shows.
 */
#include "dsp/detail/Block.h"

#include "dsp/detail/Vectorised.h"

#include <algorithm>
#include <cmath>

namespace strip
{
namespace
{
/** One channel is combined with itself, which changes neither a mean nor a maximum. */
template <typename Combine>
std::span<double> combineChannels (const Block& block, FrameValues& room, Combine combine) noexcept
{
    // Needs at least one channel, since 0 - 1 would wrap around.
    const auto left = block.channel (0), right = block.channel (block.numChannels - 1);
    std::transform (left.begin(), left.end(), right.begin(), room.begin(), combine);
    return std::span (room).first (block.numFrames);
}
} // namespace

VECTORISED std::span<double> Block::means (FrameValues& room) const noexcept
{
    return combineChannels (*this, room, [] (double l, double r) { return 0.5 * (l + r); });
}

VECTORISED std::span<double> Block::meanSquares (FrameValues& room) const noexcept
{
    // Squaring before averaging keeps opposite channels from cancelling: 0.5 and -0.5 give 0.25
    // here, but 0 in means().
    return combineChannels (*this, room, [] (double l, double r) { return 0.5 * (l * l + r * r); });
}

VECTORISED std::span<double> Block::peaks (FrameValues& room) const noexcept
{
    return combineChannels (*this, room, [] (double l, double r) { return std::max (std::abs (l), std::abs (r)); });
}

VECTORISED void Block::applyGains (std::span<const double> gains) const noexcept
{
    // `gains` must hold at least numFrames values.
    for (std::size_t c = 0; c < numChannels; ++c)
        for (std::size_t i = 0; i < numFrames; ++i)
            samples[c][i] *= gains[i];
}

VECTORISED void Block::store (std::span<float* const> destination, std::size_t start) const noexcept
{
    // The destination sets the channel count, so it must not have more channels than the block.
    for (std::size_t c = 0; c < destination.size(); ++c)
        for (std::size_t i = 0; i < numFrames; ++i)
            destination[c][start + i] = static_cast<float> (samples[c][i]);
}

VECTORISED Block BlockBuffer::load (std::span<const float* const> source, std::size_t start, std::size_t numChannels,
                                    std::size_t numFrames) noexcept
{
    // Neither numFrames may exceed maxBlockFrames nor numChannels maxChannels, as nothing here
    // checks them.
    for (std::size_t c = 0; c < numChannels; ++c)
        std::copy_n (source[c < source.size() ? c : 0] + start, numFrames, storage[c].begin());

    return { { storage[0].data(), storage[1].data() }, numChannels, numFrames };
}

Block BlockBuffer::copyOf (const Block& block) noexcept
{
    for (std::size_t c = 0; c < block.numChannels; ++c)
        std::ranges::copy (block.channel (c), storage[c].begin());

    return { { storage[0].data(), storage[1].data() }, block.numChannels, block.numFrames };
}
} // namespace strip
