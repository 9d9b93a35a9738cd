#pragma once

#include "dsp/detail/Block.h"

#include <vector>

namespace strip
{
/** Delays each channel of a stream of blocks. It starts out full of silence, and allocates only in prepare(). */
class DelayLine
{
public:
    /** The delay starts at its longest. */
    void prepare (std::size_t numChannels, std::size_t longestDelay);

    /** In frames, up to the longest. Audio that has already gone in is read at the new distance. */
    void setDelay (std::size_t frames) noexcept { delay = frames; }

    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    void write (std::span<double> ring, std::span<const double> samples) const noexcept;
    void read (std::span<const double> ring, std::span<double> samples) const noexcept;

    std::vector<std::vector<double>> rings;
    std::size_t capacity = 0, delay = 0, position = 0;
};
} // namespace strip
