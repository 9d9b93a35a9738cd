#pragma once

#include "dsp/detail/LevelHistogram.h"

#include <span>
#include <vector>

namespace strip
{
/** Learns the room's noise spectrum from the quietest tenth of the last 20 seconds' frames. Allocates only in
    prepare().
*/
class NoiseEstimate
{
public:
    /** `window` is the one that the frames are analysed through. */
    void prepare (std::span<const double> window, double framesPerSecond);
    void reset() noexcept;

    /** Takes a frame's power in each bin, and learns from it if it is quiet enough to be noise. */
    void consider (std::span<const double> framePower) noexcept;

    bool isKnown() const noexcept { return framesLearned > 0; }

    /** The noise's power in each bin. */
    std::span<const double> power() const noexcept { return noisePower; }

private:
    double levelDbOf (std::span<const double> binPowers) const noexcept;
    void learn (std::span<const double> framePower) noexcept;

    LevelHistogram levels;
    std::vector<double> noisePower;
    double noiseDb = 0.0;
    double fullScalePower = 1.0;
    std::size_t framesLearned = 0, averagingLength = 1;
};
} // namespace strip
