#pragma once

#include "dsp/Params.h"
#include "dsp/detail/ClickDetector.h"
#include "dsp/detail/SpectralDelay.h"

#include <bitset>

namespace strip
{
/** Repairs the mouth clicks that ClickDetector finds. In the frames around one, each bin's magnitude is capped at a
    straight line between the spectra three frames before and after it, and its phase is kept. All other audio is only
    delayed. Allocates only in prepare().
*/
class DeClick
{
public:
    static std::size_t latencyAt (double sampleRate) noexcept;

    void prepare (double sampleRate, std::size_t numChannels);
    void configure (const Params&) noexcept;
    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    void step (std::size_t newestFrame) noexcept;
    void detectClicks (std::size_t samplesAvailable) noexcept;
    bool isNearClick (std::size_t frame) const noexcept;
    void repair (std::size_t channel, std::size_t frame) noexcept;
    void capAround (std::size_t channel, std::size_t click, std::size_t frame) noexcept;

    SpectralDelay audio;
    ClickDetector detector;

    /** Which of the frames near the one being repaired hold a click, as a ring. */
    std::bitset<16> clicks;

    Spectrum spectrum, before, after;
    std::vector<double> caps;
};
} // namespace strip
