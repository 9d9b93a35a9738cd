/*
 * Turns samples into mean powers and window levels, and picks ranked values out of such lists.
 * Sums are kept in double precision, and the rank functions work on their own copy of the values,
 * so a caller's order survives.
 */
#include "operations/Levels.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace bv
{
namespace
{
double sumOfSquares (const float* samples, int count) noexcept
{
    // Each sum would wait for its own last addition, so several are kept, which the compiler works on as vectors.
    constexpr int lanes = 8;
    std::array<double, lanes> sums {};
    const auto* const end = samples + count;

    for (; end - samples >= lanes; samples += lanes)
        for (std::size_t lane = 0; lane < lanes; ++lane)
            sums[lane] += juce::square (static_cast<double> (samples[lane]));

    // The last samples, fewer than eight, all go into the first sum.
    for (; samples < end; ++samples)
        sums[0] += juce::square (static_cast<double> (*samples));

    return std::accumulate (sums.begin(), sums.end(), 0.0);
}
} // namespace

// Both count and the number of channels must be above 0, or this divides by zero. A silent second
// channel halves the power.
double powerOf (const juce::AudioBuffer<float>& audio, int start, int count) noexcept
{
    double sum = 0.0;

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        sum += sumOfSquares (audio.getReadPointer (channel, start), count);

    return sum / (static_cast<double> (count) * audio.getNumChannels());
}

std::vector<double> windowLevelsDb (const SampleReader& audio, SampleRange range, int windowSamples,
                                    const Progress& progress)
{
    return measureWindows (
        audio, range, windowSamples,
        [] (const auto& block, int start, int count) { return levelDbOf (powerOf (block, start, count)); }, progress);
}

// The index must be below the number of values.
double valueAtRank (std::vector<double> values, std::size_t index)
{
    const auto place = values.begin() + static_cast<std::ptrdiff_t> (index);
    std::ranges::nth_element (values, place);
    return *place;
}

double medianAbove (std::vector<double> values, double threshold, double otherwise)
{
    // Values equal to the threshold go too. With a threshold of 2, the values 1, 2, 4 and 6 leave
    // 4 and 6, and index 1 picks 6.
    std::erase_if (values, [threshold] (double value) { return value <= threshold; });
    const auto count = values.size();
    return count == 0 ? otherwise : valueAtRank (std::move (values), count / 2);
}
} // namespace bv
