#pragma once

#include "dsp/Params.h"
#include "dsp/detail/DelayLine.h"
#include "dsp/detail/MovingAverage.h"
#include "dsp/detail/SmoothedGain.h"

namespace strip
{
/** A soft-knee compressor that follows the RMS level and looks ahead. Switched off it still delays, so that the latency
    does not depend on the switch. Allocates only in prepare().
*/
class Compressor
{
public:
    static std::size_t latencyAt (double sampleRate) noexcept { return lookAheadAt (sampleRate); }

    void prepare (double newSampleRate, std::size_t numChannels);
    void configure (const Params&) noexcept;
    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    /** The gain change that a steady level ends up with. */
    struct Curve
    {
        double kneeStartDb = 0.0, kneeDb = 0.0;
        double slope = 0.0;     ///< Above the knee, in dB per dB.
        double curvature = 0.0; ///< Within it.

        double changeDbFor (double levelDb) const noexcept;
    };

    void turnIntoChangesDb (std::span<double> levelsDb) noexcept;

    double sampleRate = 0.0;
    bool on = true;
    Curve curve;
    double falling = 0.0, rising = 0.0;

    MovingAverage detector;
    double changeDb = 0.0;
    DelayLine lookAhead;
    SmoothedGain makeup;
};
} // namespace strip
