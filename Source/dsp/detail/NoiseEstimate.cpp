#include "dsp/detail/NoiseEstimate.h"

#include "dsp/Decibels.h"
#include "dsp/Sums.h"
#include "dsp/detail/Durations.h"

#include <algorithm>

namespace strip
{
namespace
{
constexpr double historySeconds = 20.0, averagingSeconds = 2.0;
constexpr double quietestFraction = 0.1;
constexpr double digitalSilenceDb = -100.0;

/** A frame further than this from the estimate is another kind of sound. */
constexpr double sameSoundDb = 10.0;
} // namespace

void NoiseEstimate::prepare (std::span<const double> window, double framesPerSecond)
{
    levels.prepare (stepsIn (historySeconds, framesPerSecond));
    averagingLength = stepsIn (averagingSeconds, framesPerSecond);
    noisePower.resize (window.size() / 2 + 1);
    fullScalePower = static_cast<double> (window.size()) * sumOfSquares (window);
    reset();
}

void NoiseEstimate::reset() noexcept
{
    levels.reset();
    framesLearned = 0;
}

void NoiseEstimate::consider (std::span<const double> framePower) noexcept
{
    const auto frameDb = levelDbOf (framePower);

    if (! (frameDb > digitalSilenceDb))
        return;

    levels.add (frameDb);

    if (frameDb > levels.percentileDb (quietestFraction) + LevelHistogram::binWidthDb)
        return;

    if (isKnown() && frameDb > noiseDb + sameSoundDb)
        return;

    // Audio that opens on speech has its voice taken for noise at first. The first real pause puts that right.
    if (framesLearned < averagingLength && frameDb < noiseDb - sameSoundDb)
        framesLearned = 0;

    learn (framePower);
}

void NoiseEstimate::learn (std::span<const double> framePower) noexcept
{
    if (! isKnown())
        std::ranges::copy (framePower, noisePower.begin());

    const auto weight = 1.0 / static_cast<double> (std::min (++framesLearned, averagingLength));

    for (std::size_t bin = 0; bin < noisePower.size(); ++bin)
        noisePower[bin] += (framePower[bin] - noisePower[bin]) * weight;

    noiseDb = levelDbOf (noisePower);
}

double NoiseEstimate::levelDbOf (std::span<const double> binPowers) const noexcept
{
    // Every bin but the two ends stands for its mirror image too.
    const auto total = 2.0 * sumOf (binPowers) - binPowers.front() - binPowers.back();
    return powerToDb (total / fullScalePower + 1.0e-30);
}
} // namespace strip
