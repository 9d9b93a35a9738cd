#pragma once

#include "dsp/Biquad.h"
#include "dsp/Params.h"
#include "dsp/detail/Block.h"
#include "dsp/detail/MovingAverage.h"

#include <array>

namespace strip
{
/** Listens to the band above a split frequency, and turns that band down while an ess makes it stand out from its own
    usual level, its body. It delays nothing, and allocates only in prepare().
*/
class DeEsser
{
public:
    void prepare (double newSampleRate);

    /** Starts afresh when this switches it on or off. A new frequency keeps the filters' state. */
    void configure (const Params&) noexcept;

    void reset() noexcept;
    void process (const Block&) noexcept;

private:
    struct Filters
    {
        std::array<Biquad, 2> band;
        Biquad split;
    };

    /** Coefficients for approach(). */
    struct Speeds
    {
        double bodyRising = 0.0, bodyFalling = 0.0, bodyDuringEss = 0.0, attack = 0.0, release = 0.0;
    };

    void isolateBand (const Block&) noexcept;
    void turnIntoReductionsDb (std::span<double> bandLevelsDb) noexcept;
    void turnBandDown (const Block&, std::span<const double> gains) noexcept;

    static constexpr double unknownBodyDb = -200.0;

    double sampleRate = 0.0;
    bool active = false, solo = false;
    double amountDb = 0.0;
    Speeds speeds;

    std::array<Filters, maxChannels> filters;
    MovingAverage detector;
    double bodyDb = unknownBodyDb, reductionDb = 0.0;
};
} // namespace strip
