#include "dsp/Biquad.h"

#include <cmath>

namespace strip
{
namespace
{
/** The two responses share their poles, and differ in where their double zero lies: at z = 1 or at z = -1. */
Biquad::Coefficients withDoubleZeroAt (double zero, double sampleRate, double cornerHz, double q) noexcept
{
    const auto omega = 2.0 * std::numbers::pi * cornerHz / sampleRate;
    const auto cosine = std::cos (omega);
    const auto alpha = std::sin (omega) / (2.0 * q);
    const auto a0 = 1.0 + alpha;
    const auto b0 = (1.0 + zero * cosine) / 2.0 / a0;

    return { .b0 = b0, .b1 = -2.0 * zero * b0, .b2 = b0, .a1 = -2.0 * cosine / a0, .a2 = (1.0 - alpha) / a0 };
}
} // namespace

Biquad::Coefficients Biquad::highPass (double sampleRate, double cornerHz, double q) noexcept
{
    return withDoubleZeroAt (1.0, sampleRate, cornerHz, q);
}

Biquad::Coefficients Biquad::lowPass (double sampleRate, double cornerHz, double q) noexcept
{
    return withDoubleZeroAt (-1.0, sampleRate, cornerHz, q);
}
} // namespace strip
