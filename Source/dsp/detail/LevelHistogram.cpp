/*
 * Counts levels in quarter-decibel bins and finds a percentile by walking up the counts. A ring of
 * bin numbers remembers which count to take back when a new level pushes out the oldest. prepare()
 * has to come before add(), with room for at least one level.
 */
#include "dsp/detail/LevelHistogram.h"

#include <algorithm>

namespace strip
{
void LevelHistogram::prepare (std::size_t levelsKept)
{
    recentBins.resize (levelsKept);
    reset();
}

void LevelHistogram::reset() noexcept
{
    counts.fill (0);
    position = fill = 0;
}

void LevelHistogram::add (double levelDb) noexcept
{
    // In this order even a level that is not a number lands in a bin.
    const auto lastBin = static_cast<double> (counts.size() - 1);
    const auto bin = static_cast<std::uint16_t> (std::min (lastBin, std::max (0.0, (levelDb - lowestDb) / binWidthDb)));

    if (fill == recentBins.size())
        --counts[recentBins[position]];
    else
        ++fill;

    ++counts[bin];
    recentBins[position] = bin;
    position = (position + 1) % recentBins.size();
}

double LevelHistogram::percentileDb (double fraction) const noexcept
{
    // With 11 levels and a fraction of 0.1 the rank is 1, so the walk stops at the second quietest
    // level's bin.
    const auto rank = fraction * (static_cast<double> (fill) - 1.0);
    std::size_t bin = 0;

    for (auto levelsSoFar = counts[0]; levelsSoFar <= rank && bin + 1 < counts.size();)
        levelsSoFar += counts[++bin];

    return lowestDb + static_cast<double> (bin) * binWidthDb;
}
} // namespace strip
