#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace strip
{
enum class HannShape
{
    symmetric, ///< Ends on a zero.
    periodic   ///< Stops one sample short of it.
};

inline std::vector<double> hannWindow (std::size_t length, HannShape shape)
{
    const auto period = static_cast<double> (shape == HannShape::symmetric ? length - 1 : length);
    std::vector<double> window (length);

    for (std::size_t i = 0; i < length; ++i)
        window[i] = 0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * static_cast<double> (i) / period);

    return window;
}
} // namespace strip
