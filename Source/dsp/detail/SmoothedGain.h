#pragma once

#include "dsp/Decibels.h"
#include "dsp/detail/Block.h"
#include "dsp/detail/Durations.h"

namespace strip
{
/** A gain that glides to each new setting, so that changing it does not click. At rest at 0 dB it costs nothing. */
class SmoothedGain
{
public:
    void prepare (double sampleRate) noexcept { smoothing = smoothingFor (glideMs, sampleRate); }
    void setTarget (double db) noexcept { target = dbToGain (db); }

    /** Jumps to the target. */
    void reset() noexcept { gain = target; }

    void process (const Block& block) noexcept
    {
        if (restsAtUnity())
            return;

        FrameValues gains;

        for (std::size_t i = 0; i < block.numFrames; ++i)
            gains[i] = gain = approach (gain, target, smoothing);

        block.applyGains (gains);
    }

    /** Glides on without touching any audio. */
    void skip (std::size_t numFrames) noexcept
    {
        for (std::size_t i = 0; i < numFrames && ! restsAtUnity(); ++i)
            gain = approach (gain, target, smoothing);
    }

private:
    static constexpr double glideMs = 20.0;

    bool restsAtUnity() const noexcept { return gain == 1.0 && target == 1.0; }

    double gain = 1.0, target = 1.0, smoothing = 0.0;
};
} // namespace strip
