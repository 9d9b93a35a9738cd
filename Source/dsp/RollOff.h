#pragma once

#include "dsp/Biquad.h"

#include <array>

namespace bv
{
/** The high-pass that takes rumble out in front of the chain, in a master and in the live preview alike: a second-order
    Butterworth section for each of two channels. Nothing in it allocates.
*/
class RollOff
{
public:
    static constexpr double lowestCornerHz = 20.0;
    static constexpr double highestCornerHz = 200.0;

    explicit RollOff (double sampleRate = 44100.0, double cornerHz = 80.0) noexcept { prepare (sampleRate, cornerHz); }

    /** Sets the corner, held to its range, and clears the filter. A rate that is not positive counts as 44100 Hz. */
    void prepare (double sampleRate, double cornerHz) noexcept;

    void reset() noexcept;

    /** Filters the first one or two channels in place. A null channel is skipped. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

private:
    std::array<strip::Biquad, 2> filters;
};
} // namespace bv
