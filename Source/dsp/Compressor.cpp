#include "dsp/Compressor.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Durations.h"

#include <algorithm>

namespace strip
{
namespace
{
constexpr double detectorMs = 10.0;
constexpr double shortestTimeMs = 0.05;
constexpr double lowestPower = 1.0e-20;
} // namespace

void Compressor::prepare (double newSampleRate, std::size_t numChannels)
{
    sampleRate = newSampleRate;
    detector.prepare (msToSamples (detectorMs, sampleRate));
    lookAhead.prepare (numChannels, latencyAt (sampleRate));
    makeup.prepare (sampleRate);
    reset();
}

void Compressor::configure (const Params& params) noexcept
{
    on = params.compOn;

    curve.kneeDb = std::max (0.0, params.compKneeDb);
    curve.kneeStartDb = params.compThreshold - curve.kneeDb / 2.0;
    curve.slope = 1.0 / std::max (1.0, params.compRatio) - 1.0;
    curve.curvature = curve.kneeDb > 0.0 ? curve.slope / (2.0 * curve.kneeDb) : 0.0;

    falling = smoothingFor (std::max (params.compFallMs, shortestTimeMs), sampleRate);
    rising = smoothingFor (std::max (params.compRiseMs, shortestTimeMs), sampleRate);
    makeup.setTarget (params.makeupDb);
}

void Compressor::reset() noexcept
{
    detector.fill (0.0);
    changeDb = 0.0;
    lookAhead.reset();
    makeup.reset();
}

void Compressor::process (const Block& block) noexcept
{
    if (! on)
    {
        lookAhead.process (block);
        makeup.skip (block.numFrames);
        return;
    }

    FrameValues room;
    const auto values = block.meanSquares (room);
    detector.process (values);
    powersToDb (values, lowestPower);
    turnIntoChangesDb (values);
    dbToGains (values);

    lookAhead.process (block);
    block.applyGains (values);
    makeup.process (block);
}

double Compressor::Curve::changeDbFor (double levelDb) const noexcept
{
    const auto overDb = std::max (0.0, levelDb - kneeStartDb);
    const auto intoKneeDb = std::min (overDb, kneeDb);
    return curvature * intoKneeDb * intoKneeDb + slope * (overDb - intoKneeDb);
}

void Compressor::turnIntoChangesDb (std::span<double> values) noexcept
{
    auto currentDb = changeDb;

    for (auto& value : values)
    {
        const auto wantedDb = curve.changeDbFor (value);
        value = currentDb = approach (currentDb, wantedDb, currentDb > wantedDb ? falling : rising);
    }

    changeDb = currentDb;
}
} // namespace strip
