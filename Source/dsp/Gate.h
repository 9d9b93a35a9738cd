#pragma once

#include "dsp/Params.h"
#include "dsp/detail/DelayLine.h"
#include "dsp/detail/SlidingExtreme.h"

namespace strip
{
/** Turns pauses down by at most a set depth. It looks ahead, so it is open before a word arrives, and holds open for a
    while after it. Switched off it still delays. Allocates only in prepare().

    Mode 1 follows every peak and moves in straight ramps of dB. The other mode is a smoothed expander that ignores
    peaks shorter than about 10 ms, such as clicks.
*/
class Gate
{
public:
    static constexpr double maxHoldMs = 500.0;

    static std::size_t latencyAt (double sampleRate) noexcept;

    void prepare (double newSampleRate, std::size_t numChannels);

    /** A change of mode starts the detector afresh, with the gate open. */
    void configure (const Params&) noexcept;

    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    void resetDetector() noexcept;
    void gateEnvelope (std::span<double> peaks) noexcept;
    void rampToRatiosDb (std::span<double> ratios) noexcept;
    void smoothToRatiosDb (std::span<double> ratios) noexcept;

    bool isRamped() const noexcept { return mode == 1; }

    double sampleRate = 0.0;
    bool on = true;
    int mode = 0;
    double threshold = 1.0;
    double exponent = 1.0;    ///< The dB of reduction for each dB under the threshold.
    double lowestRatio = 1.0; ///< The envelope over the threshold, at which the full depth is reached.
    double upStepDb = 0.0, downStepDb = 0.0, attack = 0.0, release = 0.0;
    std::size_t holdWindow = 1;

    DelayLine peakDelay;
    SlidingMaximum bridgedPeaks;
    SlidingMinimum sustainedPeaks;
    SlidingMaximum heldPeaks;
    double rampedDb = 0.0, smoothedRatio = 1.0;

    DelayLine lookAhead;
};
} // namespace strip
