#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace strip
{
inline constexpr std::size_t maxChannels = 2;

/** The stages work on at most this many sample frames at a time, so that their scratch space fits on the stack. */
inline constexpr std::size_t maxBlockFrames = 256;

/** Room for one value per frame of a block, such as a level or a gain. */
using FrameValues = std::array<double, maxBlockFrames>;

/** A view of the audio that a stage works on in place: one or two channels of at most maxBlockFrames frames. */
struct Block
{
    std::array<double*, maxChannels> samples {};
    std::size_t numChannels = 0;
    std::size_t numFrames = 0;

    std::span<double> channel (std::size_t index) const noexcept { return { samples[index], numFrames }; }

    Block subBlock (std::size_t start, std::size_t length) const noexcept
    {
        return { { samples[0] + start, samples[numChannels - 1] + start }, numChannels, length };
    }

    /** Each frame's mean over the channels. The result lies in `room`, as with the next two. */
    std::span<double> means (FrameValues& room) const noexcept;

    /** Each frame's mean square over the channels. */
    std::span<double> meanSquares (FrameValues& room) const noexcept;

    /** Each frame's largest magnitude over the channels. */
    std::span<double> peaks (FrameValues& room) const noexcept;

    /** Multiplies each frame by its own gain. */
    void applyGains (std::span<const double> gains) const noexcept;

    /** Writes as many channels as `destination` has, from `start` on. */
    void store (std::span<float* const> destination, std::size_t start) const noexcept;
};

/** The samples behind a Block. */
class BlockBuffer
{
public:
    /** Takes in frames from `start` on. A channel that the source lacks becomes a copy of its first. */
    Block load (std::span<const float* const> source, std::size_t start, std::size_t numChannels,
                std::size_t numFrames) noexcept;

    Block copyOf (const Block&) noexcept;

private:
    alignas (64) std::array<FrameValues, maxChannels> storage;
};
} // namespace strip
