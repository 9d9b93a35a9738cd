#pragma once

#include "dsp/detail/Block.h"

#include <cstdint>
#include <vector>

namespace strip
{
/** Follows the long-term loudness of speech in 10 ms blocks and steers a gain towards a target level: slowly, by no
    more than a set amount, and never upwards by more than 6 dB a second. Allocates only in prepare().

    The settings may change at any time; the next completed block uses them.
*/
struct Leveler
{
    /** Sets the block length and the gain's speeds for the rate, then resets. Leaves the settings alone. */
    void prepare (double sampleRate);

    /** Forgets all that was measured, and returns to unity gain. */
    void reset() noexcept;

    /** Carries on as if `blocks` blocks at this level had been measured, with the full correction in force at once. */
    void seed (double levelDb, std::int64_t blocks) noexcept;

    /** Takes one frame's mean square over its channels, and answers the gain for that frame. */
    double process (double meanSquare) noexcept;

    /** Measures a block and applies the gain to it. */
    void process (const Block&) noexcept;

    double target = -20.5;     ///< dB RMS.
    double seconds = 30.0;     ///< The averaging time.
    double maxDb = 24.0;       ///< The largest correction, either way.
    double floorDb = -80.0;    ///< Blocks at or below this are not counted.
    double freezeDb = -1000.0; ///< Blocks at or below this hold the gain.
    bool guard = false; ///< Holds the gain until the levels vary as speech does, so that room tone is not lifted.

    int blockLength = 441;
    int samplesInBlock = 0;
    std::int64_t blocksAveraged = 0;
    bool hold = false;

    std::vector<double> ring; ///< The recent block levels in dB, for the guard.
    int ringPosition = 0;
    int ringFill = 0;

    double blockSum = 0.0;
    double runningMean = 0.0;
    double gain = 1.0;
    double wantedGain = 1.0;
    double smoothing = 0.0;  ///< Per frame.
    double riseFactor = 1.0; ///< The most that the gain may grow by in a frame.

private:
    void turnIntoGains (std::span<double> meanSquares) noexcept;
    void accumulateAndSteer (std::span<double> meanSquares) noexcept;
    double nextGain (double current) const noexcept;
    void finishBlock() noexcept;
    bool guardHolds (double levelDb) noexcept;
    double correctionFor (double levelDb) const noexcept;
};
} // namespace strip
