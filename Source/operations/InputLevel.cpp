/*
 * Estimates speech level from the levels of 10 ms windows by gating twice: the first mean leaves
 * out silence, and the second leaves out what lies well below the first. The pause floor follows
 * from that result, while the spread comes from percentiles of all the windows, silent ones
 * included.
 */
#include "operations/InputLevel.h"

#include "operations/Levels.h"

#include <optional>

namespace bv
{
namespace
{
constexpr double windowSeconds = 0.01;
constexpr double silenceDb = -80.0;
constexpr double pauseBelowSpeechDb = 10.0;
constexpr double dynamicSpreadDb = 12.0;

/** The level of the mean power of the windows above a threshold, if there are any. */
std::optional<double> meanLevelAbove (const std::vector<double>& levelsDb, double thresholdDb)
{
    // Powers are averaged, not decibels: -20 and -40 dB give about -23, not -30.
    double sum = 0.0;
    int count = 0;

    for (const auto levelDb : levelsDb)
    {
        if (levelDb > thresholdDb)
        {
            sum += strip::dbToPower (levelDb);
            ++count;
        }
    }

    return count > 0 ? std::optional (levelDbOf (sum / count)) : std::nullopt;
}

double percentile (const std::vector<double>& values, double fraction)
{
    return valueAtRank (values, static_cast<std::size_t> (fraction * static_cast<double> (values.size() - 1)));
}
} // namespace

InputLevel measureInputLevel (const Chapter& chapter, int64 from, int64 to, const Progress& progress)
{
    const auto audio = readerFor (chapter);
    return measureInputLevel (audio, audio.clamp (from, to), progress);
}

InputLevel measureInputLevel (const SampleReader& audio, SampleRange range, const Progress& progress)
{
    const auto windowSamples = std::max (1, static_cast<int> (audio.samplesIn (windowSeconds)));
    const auto levelsDb = windowLevelsDb (audio, audio.clamp (range.start, range.end), windowSamples, progress);

    if (levelsDb.empty())
        return {};

    const auto overallDb = meanLevelAbove (levelsDb, silenceDb);

    if (! overallDb)
        return { .levelDb = silenceDb, .floorDb = silenceDb, .spreadDb = 0.0, .dynamic = false };

    // With half the windows at -20 dB and half at -60, the first mean is about -23, the gate -33
    // and the speech level -20.
    const auto speechDb = meanLevelAbove (levelsDb, *overallDb - pauseBelowSpeechDb).value_or (*overallDb);
    const auto spreadDb = percentile (levelsDb, 0.95) - percentile (levelsDb, 0.1);

    return { .levelDb = speechDb,
             .floorDb = speechDb - pauseBelowSpeechDb,
             .spreadDb = spreadDb,
             .dynamic = spreadDb >= dynamicSpreadDb };
}
} // namespace bv
