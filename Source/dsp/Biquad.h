#pragma once

#include <numbers>

namespace strip
{
/** A second-order filter section for one channel, in transposed direct form II. */
struct Biquad
{
    static constexpr double butterworthQ = 1.0 / std::numbers::sqrt2;

    /** Already divided by a0. */
    struct Coefficients
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    static Coefficients highPass (double sampleRate, double cornerHz, double q = butterworthQ) noexcept;
    static Coefficients lowPass (double sampleRate, double cornerHz, double q = butterworthQ) noexcept;

    double process (double x) noexcept
    {
        const auto& [b0, b1, b2, a1, a2] = coefficients;
        const auto y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void reset() noexcept { z1 = z2 = 0.0; }

    Coefficients coefficients;
    double z1 = 0.0, z2 = 0.0;
};
} // namespace strip
