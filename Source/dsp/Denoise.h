#pragma once

#include "dsp/Params.h"
#include "dsp/detail/NoiseEstimate.h"
#include "dsp/detail/SpectralDelay.h"

namespace strip
{
/** Turns each frequency down where it barely rises above the room's noise, and smoothly less as it rises further.
    A reduction deepens gradually and lifts at once, so that the starts of words are not dulled. Until some noise has
    been heard, audio is only delayed. Allocates only in prepare().
*/
class Denoise
{
public:
    static std::size_t latencyAt (double sampleRate) noexcept;

    void prepare (double sampleRate, std::size_t numChannels);
    void configure (const Params&) noexcept;
    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    void step (std::size_t frame) noexcept;
    void analyse (std::size_t frame) noexcept;
    std::size_t countSilentHops (std::size_t frame) const noexcept;
    void measureSnrDb (std::span<double> snrDb) noexcept;
    void updateGains (std::span<const double> snrDb) noexcept;
    void applyGains (std::size_t frame) noexcept;

    std::span<double> framePower() noexcept;

    double reductionDb = 12.0, snrOffsetDb = 0.0;
    double deepening = 0.0;

    SpectralDelay audio;
    NoiseEstimate noise;
    std::vector<Spectrum> spectra;
    std::vector<double> paddedPower; ///< The frame's power in each bin, with room to smooth across both ends.
    std::vector<double> gainsDb, scratch;
    bool firstGains = true;
};
} // namespace strip
