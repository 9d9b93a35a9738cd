/*
 * Derives a gain for each frame from the peaks of the incoming audio and applies it to that audio
 * after a delay. process() sends one array through the steps in place: peaks, held envelope over
 * the threshold, decibels shaped by a ramp or by smoothing, then gains. The modes differ in
 * detection and shaping but share the hold and the latency. configure() must follow prepare(),
 * since its steps and windows depend on the sample rate.
 */
#include "dsp/Gate.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Durations.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace strip
{
namespace
{
constexpr double leastExponent = 0.05, leastDepthDb = 0.1;
constexpr double lowestRampedRatio = 1.0e-12;

/** The detector's lengths in samples. */
struct Windows
{
    explicit Windows (double sampleRate) noexcept
        : bridge (msToSamples (3.0, sampleRate) | 1),
          sustain (msToSamples (10.0, sampleRate) | 1),
          smoothedLead (msToSamples (25.0, sampleRate)),
          rampedLead (msToSamples (15.0, sampleRate))
    {
    }

    std::size_t bridge;  ///< Carries the envelope across the waveform's zero crossings. Odd, so that it has a middle.
    std::size_t sustain; ///< How long a peak must last to count. Odd too.
    std::size_t smoothedLead, rampedLead; ///< How long before a word each mode starts to open.
};
} // namespace

std::size_t Gate::latencyAt (double sampleRate) noexcept
{
    const Windows windows (sampleRate);
    // Independent of the mode, so that changing it does not shift the audio. At 48 kHz this is
    // 1200 + 480 + 240 + 72 = 1992 samples.
    return windows.smoothedLead + (windows.sustain - 1) + windows.sustain / 2 + windows.bridge / 2;
}

void Gate::prepare (double newSampleRate, std::size_t numChannels)
{
    sampleRate = newSampleRate;
    const Windows windows (sampleRate);

    // Each peak comes out rampedLead samples before its audio: after 1992 - 720 = 1272 samples at
    // 48 kHz.
    peakDelay.prepare (1, latencyAt (sampleRate) - windows.rampedLead);
    bridgedPeaks.prepare (windows.bridge);
    sustainedPeaks.prepare (windows.sustain);
    heldPeaks.prepare (windows.smoothedLead + windows.sustain + msToSamples (maxHoldMs, sampleRate));
    lookAhead.prepare (numChannels, latencyAt (sampleRate));
    reset();
}

void Gate::configure (const Params& params) noexcept
{
    on = params.gateOn;

    // Comes before holdWindow is set, as isRamped() reads the mode. The audio in lookAhead is
    // kept.
    if (std::exchange (mode, params.gateMode) != params.gateMode)
        resetDetector();

    threshold = dbToGain (params.gateThreshold);
    // The lower limit keeps a ratio of 1 from causing a division by zero below.
    exponent = std::max (params.gateRatio - 1.0, leastExponent);

    // How far under the threshold the full depth is reached: a depth of 12 dB at ratio 3 gives 12
    // / 2 = 6 dB. The steps cross this range in the attack or release time, or in one sample if
    // that time is zero.
    const auto rangeDb = std::max (params.gateDepthDb, leastDepthDb) / exponent;
    lowestRatio = dbToGain (-rangeDb);
    upStepDb = rangeDb / std::max (1.0, params.gateAttackMs * sampleRate / 1000.0);
    downStepDb = rangeDb / std::max (1.0, params.gateReleaseMs * sampleRate / 1000.0);
    attack = smoothingFor (params.gateAttackMs, sampleRate);
    release = smoothingFor (params.gateReleaseMs, sampleRate);

    const Windows windows (sampleRate);
    const auto hold = msToSamples (std::clamp (params.gateHoldMs, 0.0, maxHoldMs), sampleRate);
    holdWindow = hold + (isRamped() ? windows.rampedLead + 1 : windows.smoothedLead + windows.sustain);
}

void Gate::reset() noexcept
{
    resetDetector();
    lookAhead.reset();
}

void Gate::resetDetector() noexcept
{
    peakDelay.reset();
    bridgedPeaks.reset();
    sustainedPeaks.reset();
    heldPeaks.reset();
    rampedDb = 0.0;
    smoothedRatio = 1.0;
}

void Gate::process (const Block& block) noexcept
{
    if (! on)
    {
        lookAhead.process (block);
        return;
    }

    FrameValues room;
    // Must be read before lookAhead replaces the block with older audio.
    const auto values = block.peaks (room);
    gateEnvelope (values);

    if (isRamped())
        rampToRatiosDb (values);
    else
        smoothToRatiosDb (values);

    for (auto& value : values)
        value *= exponent;

    dbToGains (values);
    lookAhead.process (block);
    block.applyGains (values);
}

/** Turns each frame's peak into the envelope over the threshold, and no more than 1. */
void Gate::gateEnvelope (std::span<double> values) noexcept
{
    if (isRamped())
    {
        peakDelay.process ({ { values.data() }, 1, values.size() });
    }
    else
    {
        // The maximum comes first, or dips at zero crossings would pull the minimum down during a
        // steady voice.
        bridgedPeaks.push (values);
        sustainedPeaks.push (values);
    }

    heldPeaks.push (values, holdWindow);

    for (auto& value : values)
        value = std::max (lowestRatio, std::min (1.0, value / threshold));
}

void Gate::rampToRatiosDb (std::span<double> values) noexcept
{
    gainsToDb (values, lowestRampedRatio);
    auto db = rampedDb;

    // Moves towards the value by one step at most: from -6 dB, with an up step of 0.0125 dB, a
    // target of 0 gives -5.9875 dB.
    for (auto& value : values)
        value = db = std::max (db - downStepDb, std::min (db + upStepDb, value));

    rampedDb = db;
}

void Gate::smoothToRatiosDb (std::span<double> values) noexcept
{
    auto ratio = smoothedRatio;

    // Smooths the ratio itself, and converts to decibels only afterwards.
    for (auto& value : values)
        value = ratio = std::max (lowestRatio, approach (ratio, value, value > ratio ? attack : release));

    smoothedRatio = ratio;
    gainsToDb (values, std::numeric_limits<double>::min());
}
} // namespace strip
