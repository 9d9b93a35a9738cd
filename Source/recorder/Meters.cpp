/*
 * Measures each block once per side and lets the result drive two followers, a smoothed RMS level
 * and a held peak. The followers work in linear gain and scale by the block's duration, so block
 * size hardly alters how they move; decibels appear only on reading. Readers and the feeding
 * thread share nothing but atomics.
 */
#include "recorder/Meters.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace bv
{
namespace
{
constexpr auto attackSeconds = 0.1;
constexpr auto releaseSeconds = 0.6;
constexpr auto holdSeconds = 1.5;
constexpr auto fallDbPerSecond = 20.0;

struct BlockLevel
{
    float rms = 0.0f;
    float peak = 0.0f;
};

BlockLevel measure (std::span<const float> samples) noexcept
{
    // Summed in double, which also tells of bad samples: std::max keeps the old peak when it meets
    // a NaN, but the sum turns non-finite.
    auto sumOfSquares = 0.0;
    auto peak = 0.0f;

    for (const auto sample : samples)
    {
        sumOfSquares += static_cast<double> (sample) * sample;
        peak = std::max (peak, std::abs (sample));
    }

    // One bad sample from a driver would otherwise stay in the smoothed level for good.
    if (samples.empty() || ! std::isfinite (sumOfSquares))
        return {};

    return { static_cast<float> (std::sqrt (sumOfSquares / static_cast<double> (samples.size()))), peak };
}
} // namespace

void Meters::meterBlock (const float* const* channels, int numChannels, int numSamples, double seconds) noexcept
{
    for (int side = 0; side < numSides; ++side)
    {
        const auto level =
            side < numChannels ? measure ({ channels[side], static_cast<std::size_t> (numSamples) }) : BlockLevel {};
        sides[side].followLevel (level.rms, seconds);
        sides[side].followPeak (level.peak, seconds);
    }
}

float Meters::levelDb (int side) const noexcept
{
    return juce::Decibels::gainToDecibels (sides[side].rms.load());
}

float Meters::peakDb (int side) const noexcept
{
    return juce::Decibels::gainToDecibels (sides[side].peak.load());
}

void Meters::resetPeakHold() noexcept
{
    for (auto& side : sides)
        side.peak = 0.0f;
}

void Meters::Side::followLevel (float blockRms, double seconds) noexcept
{
    const auto previous = rms.load();
    // A rising 10 ms block keeps exp (-0.1), about 0.905, of the gap to the new level; a falling
    // one keeps about 0.983.
    const auto retained = std::exp (-seconds / (blockRms > previous ? attackSeconds : releaseSeconds));
    rms = (previous - blockRms) * static_cast<float> (retained) + blockRms;
}

void Meters::Side::followPeak (float blockPeak, double seconds) noexcept
{
    auto held = peak.load();

    // After a reset the peak is 0, so any block passes this test and starts a new hold.
    if (blockPeak >= held)
    {
        peak = blockPeak;
        heldSeconds = 0.0;
        return;
    }

    heldSeconds += seconds;

    if (heldSeconds > holdSeconds)
    {
        // A 10 ms block falls by 0.2 dB, a factor of about 0.977.
        const auto fall = static_cast<float> (juce::Decibels::decibelsToGain (-fallDbPerSecond * seconds));

        // An exchange, so that a reset from another thread is not overwritten.
        peak.compare_exchange_strong (held, held * fall);
    }
}
} // namespace bv
