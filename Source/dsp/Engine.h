#pragma once

#include "dsp/AcxMonitor.h"
#include "dsp/Compressor.h"
#include "dsp/DeClick.h"
#include "dsp/DeEsser.h"
#include "dsp/Denoise.h"
#include "dsp/Gate.h"
#include "dsp/Leveler.h"
#include "dsp/Limiter.h"
#include "dsp/Params.h"
#include "dsp/detail/DelayLine.h"
#include "dsp/detail/SmoothedGain.h"

#include <functional>
#include <optional>

namespace strip
{
/** The Brevlin mastering chain. It always looks ahead, so its output lags its input by latency() samples. The output
    does not depend on how the audio is cut into blocks, bit for bit.

    One thread at a time may use it, and only prepare() allocates. The monitor's results may be read from any thread.
*/
class Engine
{
public:
    static constexpr double maxHoldMs = Gate::maxHoldMs;

    /** Sizes every stage for the rate and one or two channels, takes up `params`, and resets. */
    void prepare (double newSampleRate, int numChannels);

    /** Takes up `params`; call it after every change to them. Before prepare() it does nothing. */
    void updateCoefficients() noexcept;

    /** Forgets all audio heard so far, for a new stream. Keeps the leveler's seed and the monitor's results. */
    void reset() noexcept;

    /** Runs any number of samples through the chain in place. Channels beyond those prepared are left untouched. */
    void process (float* const* channelData, int numChannels, int numSamples) noexcept;

    /** Something done to the audio on its way into settle(), such as a filter in front of the chain. */
    using Prelude = std::function<void (float* const* channelData, int numChannels, int numSamples)>;

    /** Leaves the chain as process() would have left it, bit for bit, but writes no output: for settling it on the
        audio before a point. De-click and denoise run on a thread of their own, a few thousand samples ahead of the
        other stages, which takes nearly half off the time at the price of some 10 to 30% more processor time. The
        prelude runs on that thread too, on each piece of the audio before the chain takes it. It allocates and starts
        a thread, so it is not for the audio thread.
    */
    void settle (std::span<const float* const> channelData, std::size_t numFrames, const Prelude& = {});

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

private:
    struct Seed
    {
        double levelDb, floorDb;
    };

    /** The costliest stages, which settle() runs ahead of the rest. */
    void runFrontStages (const Block&) noexcept;
    void runLaterStages (const Block&) noexcept;
    void configureLevelers() noexcept;
    void applySeed() noexcept;

    // The stages, in the order in which audio passes them.
    DeClick declick;
    Denoise denoise;
    SmoothedGain inputGain;
    Leveler leveler;
    Compressor compressor;
    Leveler postLeveler;
    DeEsser deEsser;
    Gate gate;
    Leveler volumeLeveler;
    Limiter limiter;
    SmoothedGain outputGain;

    DelayLine dryPath;

    double sampleRate = 48000.0;
    std::size_t channels = maxChannels;
    bool prepared = false, declickWasOn = true, denoiseWasOn = true;
    std::optional<Seed> seed;
};
} // namespace strip
