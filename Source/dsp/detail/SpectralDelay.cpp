/*
 * Keeps input and corrections in rings of the same length, indexed by the sample count under a
 * mask. process() hands exchange() pieces that end no later than the next hop boundary, and
 * exchange() stores the new samples and puts out the delayed ones plus what correct() has added
 * for them. Since the delay is at least a frame, none of a frame has come out yet when it
 * completes. analyse() and correct() share the scratch `frame`.
 */
#include "dsp/detail/SpectralDelay.h"

#include "dsp/detail/Vectorised.h"

#include <bit>
#include <functional>
#include <utility>

namespace strip
{
namespace
{
/** The window, divided at each sample by the sum of the squared windows that overlap there. */
std::vector<double> synthesisWindowFor (const std::vector<double>& window, std::size_t hop)
{
    // The two windows multiplied then sum to 1 over the four frames that meet at a sample. For a
    // window of ones, `overlap` is 4 and each frame contributes a quarter.
    std::vector<double> overlap (hop), result (window.size());

    for (std::size_t i = 0; i < window.size(); ++i)
        overlap[i % hop] += window[i] * window[i];

    for (std::size_t i = 0; i < window.size(); ++i)
        result[i] = window[i] / overlap[i % hop];

    return result;
}
} // namespace

void SpectralDelay::prepare (std::vector<double> window, std::size_t numChannels, std::size_t delayHops,
                             std::size_t hopsKept)
{
    hop = window.size() / hopsPerFrame;
    delay = delayHops * hop;
    frame.resize (window.size());
    fft.init (static_cast<int> (window.size()));
    synthesisWindow = synthesisWindowFor (window, hop);
    analysisWindow = std::move (window);

    // A power of two lets a mask replace the modulo and is a multiple of the hop, so no piece
    // within one hop wraps. 20 hops of 512 become 16384 samples.
    const auto ringLength = std::bit_ceil (hopsKept * hop);
    ringMask = ringLength - 1;
    channels.assign (numChannels,
                     { std::vector<double> (ringLength + frameLength()), std::vector<double> (ringLength) });
    position = 0;
}

void SpectralDelay::reset() noexcept
{
    for (auto& channel : channels)
    {
        std::ranges::fill (channel.input, 0.0);
        std::ranges::fill (channel.correction, 0.0);
    }

    position = 0;
}

VECTORISED void SpectralDelay::exchange (const Block& block) noexcept
{
    // Until `delay` samples are in, the subtraction wraps round, and the mask still lands on
    // places that hold zeros.
    const auto newest = position & ringMask, oldest = (position - delay) & ringMask;

    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        auto& [in, correction] = channels[c];
        const auto samples = block.channel (c);
        std::ranges::copy (samples, &in[newest]);

        if (newest < frameLength())
            std::ranges::copy (samples, &in[newest + ringMask + 1]);

        // Clearing each correction as it is read leaves its place empty for the frames that add to
        // it a lap later.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = in[oldest + i] + std::exchange (correction[oldest + i], 0.0);
    }

    position += block.numFrames;
}

VECTORISED void SpectralDelay::analyse (std::size_t channel, std::size_t frameIndex, Spectrum& result) noexcept
{
    const auto samples = input (channel, frameIndex * hop, frameLength());
    std::transform (samples.begin(), samples.end(), analysisWindow.begin(), frame.begin(), std::multiplies {});
    fft.forwardReal (frame, result);
}

VECTORISED void SpectralDelay::correct (std::size_t channel, std::size_t frameIndex, Spectrum& spectrum,
                                        std::span<const double> changes) noexcept
{
    for (std::size_t bin = 0; bin < changes.size(); ++bin)
    {
        spectrum.re[bin] *= changes[bin];
        spectrum.im[bin] *= changes[bin];
    }

    fft.inverseReal (spectrum, frame);

    for (std::size_t start = 0; start < frameLength(); start += hop)
    {
        auto* const correction = &channels[channel].correction[(frameIndex * hop + start) & ringMask];

        for (std::size_t i = 0; i < hop; ++i)
            correction[i] += frame[start + i] * synthesisWindow[start + i];
    }
}
} // namespace strip
