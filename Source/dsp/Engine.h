#pragma once

#include "dsp/AcxMonitor.h"
#include "dsp/Params.h"

namespace strip
{
/** The Brevlin mastering chain. It always looks ahead, so its output lags its input by latency() samples. The output
    does not depend on how the audio is cut into blocks, bit for bit.

    One thread at a time may use it, and only prepare() allocates. The monitor's results may be read from any thread.
*/
class Engine
{
public:
    static constexpr double maxHoldMs = 500.0;

    /** Sizes every stage for the rate and one or two channels, takes up `params`, and resets. */
    void prepare (double newSampleRate, int numChannels);

    /** Takes up `params`; call it after every change to them. Before prepare() it does nothing. */
    void updateCoefficients() noexcept;

    /** Forgets all audio heard so far, for a new stream. Keeps the leveler's seed and the monitor's results. */
    void reset() noexcept;

    /** Runs any number of samples through the chain in place. Channels beyond those prepared are left untouched. */
    void process (float* const* channelData, int numChannels, int numSamples) noexcept;

    /** In samples, under the current `params`. */
    int latency() const noexcept;

    /** Starts the first leveler as if it had already heard a voice at this level over this floor, now and after every
        reset() and updateCoefficients().
    */
    void seedLeveler (double levelDb, double floorDb) noexcept;
    void clearLevelerSeed() noexcept;

    AcxMonitor monitor;
    bool measure = true; ///< Whether the monitor is fed the output.
    Params params;
};
} // namespace strip
