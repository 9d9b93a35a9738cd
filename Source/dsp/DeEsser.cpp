#include "dsp/DeEsser.h"

#include "dsp/Decibels.h"
#include "dsp/detail/Durations.h"

#include <algorithm>
#include <utility>

namespace strip
{
namespace
{
constexpr double lowestSplitHz = 1000.0, highestSplitOfRate = 0.45;
constexpr std::array fourthOrderButterworthQs { 0.5411961001, 1.3065629649 };
constexpr double detectorMs = 3.0;
constexpr double lowestPower = 1.0e-20;

/** A band this quiet says nothing about the voice. */
constexpr double quietBandDb = -80.0;

// The reduction starts when the band is this far over its body, and is full that much further up.
constexpr double essMarginDb = 6.0, essRangeDb = 12.0;
} // namespace

void DeEsser::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    detector.prepare (msToSamples (detectorMs, sampleRate));

    speeds = { .bodyRising = smoothingFor (1000.0, sampleRate),
               .bodyFalling = smoothingFor (10000.0, sampleRate),
               .bodyDuringEss = smoothingFor (30000.0, sampleRate),
               .attack = smoothingFor (0.5, sampleRate),
               .release = smoothingFor (40.0, sampleRate) };
    reset();
}

void DeEsser::configure (const Params& params) noexcept
{
    solo = params.deessSolo;
    amountDb = params.deessAmt;

    const auto splitHz = std::min (highestSplitOfRate * sampleRate, std::max (lowestSplitHz, params.deessHz));

    for (auto& [band, split] : filters)
    {
        for (std::size_t i = 0; i < band.size(); ++i)
            band[i].coefficients = Biquad::highPass (sampleRate, splitHz, fourthOrderButterworthQs[i]);

        split.coefficients = Biquad::lowPass (sampleRate, splitHz);
    }

    if (const auto wanted = params.deessOn || solo; std::exchange (active, wanted) != wanted)
        reset();
}

void DeEsser::reset() noexcept
{
    for (auto& [band, split] : filters)
        for (auto* filter : { &band[0], &band[1], &split })
            filter->reset();

    detector.fill (0.0);
    bodyDb = unknownBodyDb;
    reductionDb = 0.0;
}

void DeEsser::process (const Block& block) noexcept
{
    if (! active)
        return;

    BlockBuffer copy;
    const auto band = solo ? block : copy.copyOf (block);
    isolateBand (band);

    FrameValues room;
    const auto values = band.meanSquares (room);
    detector.process (values);
    powersToDb (values, lowestPower);
    turnIntoReductionsDb (values);

    if (! solo)
    {
        dbToGains (values);
        turnBandDown (block, values);
    }
}

void DeEsser::isolateBand (const Block& block) noexcept
{
    for (std::size_t c = 0; c < block.numChannels; ++c)
    {
        auto [first, second] = filters[c].band;

        for (auto& sample : block.channel (c))
            sample = second.process (first.process (sample));

        filters[c].band = { first, second };
    }
}

void DeEsser::turnIntoReductionsDb (std::span<double> values) noexcept
{
    auto body = bodyDb, reduction = reductionDb;

    for (auto& value : values)
    {
        const auto bandDb = value;
        const auto audible = bandDb > quietBandDb;

        if (audible && body == unknownBodyDb)
            body = bandDb;

        const auto excessDb = bandDb - body - essMarginDb;
        const auto wanted = -amountDb * std::min (1.0, std::max (0.0, excessDb / essRangeDb));

        // The body hardly moves during an ess, or a sibilant voice would raise it until nothing stood out.
        if (audible)
            body = approach (body, bandDb,
                             excessDb > 0.0  ? speeds.bodyDuringEss
                             : bandDb > body ? speeds.bodyRising
                                             : speeds.bodyFalling);

        value = reduction = approach (reduction, wanted, reduction > wanted ? speeds.attack : speeds.release);
    }

    bodyDb = body;
    reductionDb = reduction;
}

void DeEsser::turnBandDown (const Block& block, std::span<const double> gains) noexcept
{
    for (std::size_t c = 0; c < block.numChannels; ++c)
    {
        auto split = filters[c].split;
        const auto samples = block.channel (c);

        for (std::size_t i = 0; i < samples.size(); ++i)
        {
            const auto below = split.process (samples[i]);
            samples[i] = below + (samples[i] - below) * gains[i];
        }

        filters[c].split = split;
    }
}
} // namespace strip
