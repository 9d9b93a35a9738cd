#pragma once

#include "dsp/Params.h"
#include "dsp/detail/DelayLine.h"
#include "dsp/detail/Durations.h"
#include "dsp/detail/MovingAverage.h"
#include "dsp/detail/SlidingExtreme.h"

namespace strip
{
/** Keeps every sample under the ceiling, with a gain that ramps down ahead of a peak, holds, and releases. Switched off
    it still delays. Allocates only in prepare().
*/
class Limiter
{
public:
    static std::size_t latencyAt (double sampleRate) noexcept { return lookAheadAt (sampleRate); }

    void prepare (double newSampleRate, std::size_t numChannels);
    void configure (const Params&) noexcept;
    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    void turnIntoRequiredGains (std::span<double> peaks) const noexcept;
    void addRelease (std::span<double> gains) noexcept;
    void clip (const Block&) const noexcept;

    double sampleRate = 0.0;
    bool on = true;
    double ceiling = 1.0, release = 0.0;
    std::size_t holdWindow = 1;

    SlidingMinimum heldGains;
    double gain = 1.0;
    MovingAverage ramp;
    DelayLine lookAhead;
};
} // namespace strip
