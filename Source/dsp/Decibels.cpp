#include "dsp/Decibels.h"

#include "dsp/detail/Vectorised.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numbers>

namespace strip
{
namespace
{
constexpr int mantissaBits = 52;
constexpr std::uint64_t mantissaMask = (std::uint64_t { 1 } << mantissaBits) - 1;
constexpr std::uint64_t exponentBias = 1023;

// Adding this to a small number rounds it to a whole one and leaves that in the low bits. Unlike a cast between
// integers and doubles, it vectorises on every processor.
constexpr double integerShifter = 0x1.8p52;

constexpr std::uint64_t bitsOf (double value) noexcept
{
    return std::bit_cast<std::uint64_t> (value);
}

/** The coefficients run from the lowest power up. Pairing them off and squaring x, over and over, leaves far fewer
    operations waiting for one another than nesting them would.
*/
template <std::size_t count>
double polynomial (const std::array<double, count>& coefficients, double x) noexcept
{
    if constexpr (count == 1)
    {
        return coefficients[0];
    }
    else
    {
        std::array<double, (count + 1) / 2> pairs;
        pairs.back() = coefficients.back();

        for (std::size_t i = 0; i < count / 2; ++i)
            pairs[i] = coefficients[2 * i] + coefficients[2 * i + 1] * x;

        return polynomial (pairs, x * x);
    }
}

/** Splits x into 2^exponent times a mantissa near 1, whose logarithm is 2 atanh ((m - 1) / (m + 1)). */
double naturalLog (double x) noexcept
{
    constexpr std::array atanhSeries { 1.0, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11 };
    constexpr auto lowestMantissa = bitsOf (std::numbers::sqrt2 / 2.0);

    const auto bits = bitsOf (x) + (bitsOf (1.0) - lowestMantissa);
    const auto mantissa = std::bit_cast<double> ((bits & mantissaMask) + lowestMantissa);
    const auto exponent =
        std::bit_cast<double> (bitsOf (integerShifter) + (bits >> mantissaBits) - exponentBias) - integerShifter;

    const auto s = (mantissa - 1.0) / (mantissa + 1.0);
    return exponent * std::numbers::ln2 + 2.0 * s * polynomial (atanhSeries, s * s);
}

/** Splits x into a whole number, which becomes the result's exponent, and a rest small enough for a short series. */
double powerOfTwo (double x) noexcept
{
    constexpr std::array expSeries {
        1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040, 1.0 / 40320
    };

    const auto shifted = x + integerShifter;
    const auto rest = x - (shifted - integerShifter);
    const auto scale = std::bit_cast<double> ((bitsOf (shifted) + exponentBias) << mantissaBits);

    return scale * polynomial (expSeries, rest * std::numbers::ln2);
}

VECTORISED void scaledLogs (std::span<double> values, double lowest, double scale) noexcept
{
    // The clamp has a loop to itself, or the compiler gives the clamped case a branch and vectorises nothing.
    for (auto& value : values)
        value = std::max (lowest, value);

    for (auto& value : values)
        value = scale * naturalLog (value);
}

VECTORISED void powersOfTwo (std::span<double> values, double scale, double largestExponent) noexcept
{
    for (auto& value : values)
        value = std::min (largestExponent, std::max (-largestExponent, scale * value));

    for (auto& value : values)
        value = powerOfTwo (value);
}
} // namespace

void powersToDb (std::span<double> values, double lowestPower) noexcept
{
    scaledLogs (values, lowestPower, 10.0 / std::numbers::ln10);
}

void gainsToDb (std::span<double> values, double lowestGain) noexcept
{
    scaledLogs (values, lowestGain, 20.0 / std::numbers::ln10);
}

void dbToGains (std::span<double> values) noexcept
{
    constexpr double octavesPerDb = std::numbers::ln10 / std::numbers::ln2 / 20.0;
    constexpr double largestExponent = 1000.0;
    powersOfTwo (values, octavesPerDb, largestExponent);
}
} // namespace strip
