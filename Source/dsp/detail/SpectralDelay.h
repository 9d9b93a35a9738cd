#pragma once

#include "dsp/FFT.h"
#include "dsp/detail/Block.h"

#include <algorithm>
#include <vector>

namespace strip
{
/** A delay whose audio can be looked at and corrected, as overlapping spectra, while it waits. Only the corrections
    pass through an inverse transform, so audio that needs none comes out bit for bit as it went in.

    Frame k covers the samples from k hops on. Allocates only in prepare().
*/
class SpectralDelay
{
public:
    static constexpr std::size_t hopsPerFrame = 4;

    /** The window's length, a power of two, is the frame's. `hopsKept` is how far back the input stays readable, and
        is more than `delayHops`, which is at least a frame.
    */
    void prepare (std::vector<double> window, std::size_t numChannels, std::size_t delayHops, std::size_t hopsKept);
    void reset() noexcept;

    /** Delays a block, and calls `onFrame` with the index of each frame the moment that its last sample is in. */
    template <typename OnFrame>
    void process (const Block& block, OnFrame&& onFrame) noexcept
    {
        for (std::size_t done = 0; done < block.numFrames;)
        {
            const auto count = std::min (block.numFrames - done, hop - position % hop);
            exchange (block.subBlock (done, count));
            done += count;

            if (position % hop == 0 && position >= frameLength())
                onFrame (position / hop - hopsPerFrame);
        }
    }

    std::size_t numChannels() const noexcept { return channels.size(); }
    std::size_t hopLength() const noexcept { return hop; }
    std::size_t frameLength() const noexcept { return frame.size(); }
    std::size_t numBins() const noexcept { return frame.size() / 2 + 1; }
    std::span<const double> window() const noexcept { return analysisWindow; }

    /** Up to a frame of recent input, from a sample counted since the reset. */
    std::span<const double> input (std::size_t channel, std::size_t start, std::size_t length) const noexcept
    {
        return std::span (channels[channel].input).subspan (start & ringMask, length);
    }

    /** The spectrum of a recent frame of the input. */
    void analyse (std::size_t channel, std::size_t frameIndex, Spectrum& result) noexcept;

    /** Adds `spectrum` times `changes`, bin by bin, to a frame that has not begun to come out. Spoils `spectrum`. */
    void correct (std::size_t channel, std::size_t frameIndex, Spectrum& spectrum,
                  std::span<const double> changes) noexcept;

private:
    struct Channel
    {
        std::vector<double> input; ///< A ring whose first frame is repeated behind it, so that no frame wraps.
        std::vector<double> correction;
    };

    void exchange (const Block& withinOneHop) noexcept;

    std::vector<Channel> channels;
    std::vector<double> analysisWindow, synthesisWindow, frame;
    FFT fft;
    std::size_t hop = 1, delay = 0, ringMask = 0, position = 0;
};
} // namespace strip
