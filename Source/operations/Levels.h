#pragma once

#include "dsp/Decibels.h"
#include "operations/SampleReader.h"

// The level arithmetic that the analyses share. A power is a mean square, over every sample of every channel.

namespace bv
{
double powerOf (const juce::AudioBuffer<float>&, int start, int count) noexcept;

/** A power in dB. Silence gives -200. */
inline double levelDbOf (double power) noexcept
{
    return strip::powerToDb (power + 1.0e-20);
}

/** Cuts a range into consecutive windows, dropping an incomplete last one, and hands each to `visit (buffer, start,
    count)` in order. False when `progress` stopped it.
*/
template <typename Visit>
bool forEachWindow (const SampleReader& audio, SampleRange range, int windowSamples, Visit visit,
                    const Progress& progress = {})
{
    const auto visitBlock = [&] (const juce::AudioBuffer<float>& block, double fractionDone)
    {
        for (int start = 0; start + windowSamples <= block.getNumSamples(); start += windowSamples)
            visit (block, start, windowSamples);

        return keepGoing (progress, fractionDone);
    };

    const auto windowsPerBlock = std::max (1, SampleReader::defaultBlockSamples / windowSamples);
    return audio.forEachBlock (range, visitBlock, windowsPerBlock * windowSamples);
}

/** What `measure (buffer, start, count)` makes of each window that forEachWindow() hands over. When `progress` stops
    it, that is of the windows so far.
*/
template <typename Measure>
auto measureWindows (const SampleReader& audio, SampleRange range, int windowSamples, Measure measure,
                     const Progress& progress = {})
{
    std::vector<std::invoke_result_t<Measure, const juce::AudioBuffer<float>&, int, int>> results;
    results.reserve (static_cast<std::size_t> (std::max<int64> (0, range.length() / windowSamples)));
    forEachWindow (
        audio, range, windowSamples,
        [&] (const auto& block, int start, int count) { results.push_back (measure (block, start, count)); }, progress);
    return results;
}

/** The level in dB of each consecutive window of a range. */
std::vector<double> windowLevelsDb (const SampleReader&, SampleRange, int windowSamples, const Progress& = {});

/** The value that sorting would put at this index, in linear time. */
double valueAtRank (std::vector<double> values, std::size_t index);

/** The middle one of the values above a threshold, the higher of two; `otherwise` when there are none. */
double medianAbove (std::vector<double> values, double threshold, double otherwise);
} // namespace bv
