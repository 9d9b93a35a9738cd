#pragma once

#include "dsp/Sums.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace strip
{
/** The mean of the last few values, in constant time. Allocates only in prepare(). */
class MovingAverage
{
public:
    /** Starts out full of zeros. */
    void prepare (std::size_t length)
    {
        ring.resize (std::max<std::size_t> (length, 1));
        fill (0.0);
    }

    /** Carries on as if nothing but this value had gone in. */
    void fill (double value) noexcept
    {
        std::ranges::fill (ring, value);
        startLap();
    }

    /** Takes the values in turn, and replaces each by the mean that it completes. */
    void process (std::span<double> values) noexcept
    {
        for (auto rest = values; ! rest.empty();)
        {
            const auto count = std::min (rest.size(), ring.size() - position);
            turnIntoSums (rest.first (count));
            rest = rest.subspan (count);

            if (position == ring.size())
                startLap();
        }

        for (auto& value : values)
            value /= static_cast<double> (ring.size());
    }

private:
    void turnIntoSums (std::span<double> values) noexcept
    {
        auto running = sum;

        for (auto& value : values)
        {
            running += value - std::exchange (ring[position++], value);
            value = running;
        }

        sum = running;
    }

    // Summing afresh once a lap keeps rounding errors from piling up over hours.
    void startLap() noexcept
    {
        position = 0;
        sum = sumOf (ring);
    }

    std::vector<double> ring;
    std::size_t position = 0;
    double sum = 0.0;
};
} // namespace strip
