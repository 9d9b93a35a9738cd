#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace strip
{
/** Percentiles of the most recent levels, to a quarter of a dB, from -160 to +20 dB. Allocates only in prepare(). */
class LevelHistogram
{
public:
    static constexpr double binWidthDb = 0.25;

    void prepare (std::size_t levelsKept);
    void reset() noexcept;

    /** Once the histogram is full, this pushes the oldest level out. */
    void add (double levelDb) noexcept;

    std::size_t size() const noexcept { return fill; }

    /** The lower edge of the bin in which the given fraction of the levels is passed, counting from the quietest. */
    double percentileDb (double fraction) const noexcept;

private:
    static constexpr double lowestDb = -160.0;

    std::array<int, 720> counts {};
    std::vector<std::uint16_t> recentBins;
    std::size_t position = 0, fill = 0;
};
} // namespace strip
