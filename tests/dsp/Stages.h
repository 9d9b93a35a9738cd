#pragma once

#include "Signals.h"
#include "dsp/Params.h"

namespace strip::test
{
/** What a fresh stage makes of a mono signal, moved back by the stage's latency so that it lines up. */
template <typename Stage>
Signal through (const Params& params, Signal signal, double sampleRate = rate)
{
    const auto latency = Stage::latencyAt (sampleRate);
    signal.resize (signal.size() + latency);

    Stage stage;
    stage.prepare (sampleRate, 1);
    stage.configure (params);
    stage.reset();
    runStage (stage, std::array { signal.data() }, signal.size());

    return { signal.begin() + static_cast<std::ptrdiff_t> (latency), signal.end() };
}

/** How much louder `output` is than `input` at one sample. */
inline double gainDbAt (double seconds, const Signal& output, const Signal& input)
{
    return gainToDb (output.at (samplesIn (seconds)) / input.at (samplesIn (seconds)));
}

/** How much louder `output` is than `input` over a stretch. */
inline double gainDbOver (double fromSeconds, double toSeconds, const Signal& output, const Signal& input,
                          double sampleRate = rate)
{
    return levelDb (output, fromSeconds, toSeconds, sampleRate) - levelDb (input, fromSeconds, toSeconds, sampleRate);
}
} // namespace strip::test
