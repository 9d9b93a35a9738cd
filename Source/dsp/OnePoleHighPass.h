#pragma once

namespace strip
{
/** A first-order high-pass for one channel: y[n] = coefficient * (y[n - 1] + x[n] - x[n - 1]). */
struct OnePoleHighPass
{
    double coefficient = 1.0;
    double previousInput = 0.0;
    double previousOutput = 0.0;

    double process (double x) noexcept
    {
        previousOutput = coefficient * (previousOutput + (x - previousInput));
        previousInput = x;
        return previousOutput;
    }
};
} // namespace strip
