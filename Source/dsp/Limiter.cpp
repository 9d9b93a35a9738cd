#include "dsp/Limiter.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Vectorised.h"

#include <algorithm>

namespace strip
{
namespace
{
/** The gain aims a hair under the ceiling, so that rounding leaves the clip nothing to do. */
constexpr double aimOfCeiling = 0.99999;

// The look-ahead and the hold together last no longer than this.
constexpr double longestWindowMs = 205.0;
constexpr std::size_t windowSlack = 4;

constexpr double shortestReleaseMs = 0.1;
} // namespace

void Limiter::prepare (double newSampleRate, std::size_t numChannels)
{
    sampleRate = newSampleRate;
    heldGains.prepare (msToSamples (longestWindowMs, sampleRate) + windowSlack);
    ramp.prepare (latencyAt (sampleRate) + 1);
    lookAhead.prepare (numChannels, latencyAt (sampleRate));
    reset();
}

void Limiter::configure (const Params& params) noexcept
{
    on = params.limiterOn;
    ceiling = dbToGain (params.ceiling);
    release = smoothingFor (std::max (params.limiterReleaseMs, shortestReleaseMs), sampleRate);

    const auto hold = msToSamples (std::clamp (params.limiterHoldMs, 0.0, longestWindowMs), sampleRate);
    holdWindow = latencyAt (sampleRate) + hold + 1;
}

void Limiter::reset() noexcept
{
    heldGains.reset();
    gain = 1.0;
    ramp.fill (1.0);
    lookAhead.reset();
}

VECTORISED void Limiter::turnIntoRequiredGains (std::span<double> values) const noexcept
{
    const auto limit = aimOfCeiling * ceiling;

    for (auto& value : values)
        value = value > limit ? limit / value : 1.0;
}

void Limiter::addRelease (std::span<double> gains) noexcept
{
    auto current = gain;

    for (auto& wanted : gains)
        wanted = current = current > wanted ? wanted : wanted + (current - wanted) * release;

    gain = current;
}

/** Catches what was already in the look-ahead when the limiter was switched on, or its ceiling lowered. */
VECTORISED void Limiter::clip (const Block& block) const noexcept
{
    const auto bound = ceiling;

    for (std::size_t c = 0; c < block.numChannels; ++c)
        for (auto& sample : block.channel (c))
            sample = std::max (-bound, std::min (bound, sample));
}

void Limiter::process (const Block& block) noexcept
{
    if (! on)
    {
        lookAhead.process (block);
        return;
    }

    FrameValues room;
    const auto values = block.peaks (room);
    turnIntoRequiredGains (values);
    heldGains.push (values, holdWindow);
    addRelease (values);

    // Averaging over the look-ahead turns the gain's sudden fall into a ramp that arrives just as the peak does.
    ramp.process (values);

    lookAhead.process (block);
    block.applyGains (values);
    clip (block);
}
} // namespace strip
