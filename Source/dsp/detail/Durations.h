#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace strip
{
/** A duration that is not negative, to the nearest sample. */
inline std::size_t msToSamples (double ms, double sampleRate) noexcept
{
    return static_cast<std::size_t> (std::lround (sampleRate * ms / 1000.0));
}

/** How many steps, of samples or of hops, a duration lasts: the nearest count, but at least one. */
inline std::size_t stepsIn (double seconds, double stepsPerSecond) noexcept
{
    return static_cast<std::size_t> (std::max (1L, std::lround (seconds * stepsPerSecond)));
}

/** The coefficient for approach() that gives this time constant. */
inline double smoothingFor (double ms, double stepsPerSecond) noexcept
{
    return std::exp (-1.0 / std::max (1.0e-9, ms * stepsPerSecond / 1000.0));
}

/** One step of a one-pole smoother. */
inline double approach (double current, double target, double smoothing) noexcept
{
    return smoothing * current + (1.0 - smoothing) * target;
}

/** The spectral stages lengthen their frames by this much, so that a frame lasts about as long at any rate. */
inline std::size_t rateFactor (double sampleRate) noexcept
{
    return sampleRate <= 50000.0 ? 1 : sampleRate <= 100000.0 ? 2 : 4;
}

/** How far the compressor and the limiter see ahead of the audio that they act on. */
inline std::size_t lookAheadAt (double sampleRate) noexcept
{
    return msToSamples (5.0, sampleRate);
}
} // namespace strip
