#include "operations/SpeechBounds.h"

#include "operations/Levels.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
/** The level of most of the speech: the middle of the windows not far below the loudest few. */
double voiceLevelDb (const std::vector<double>& levelsDb)
{
    constexpr double loudPercentile = 0.95;
    constexpr double speechWithinDbOfLoud = 15.0;

    const auto loudRank = std::lround (loudPercentile * static_cast<double> (levelsDb.size() - 1));
    const auto loudDb = valueAtRank (levelsDb, static_cast<std::size_t> (loudRank));
    return medianAbove (levelsDb, loudDb - speechWithinDbOfLoud, loudDb);
}

double roomLevelDb (const std::vector<double>& levelsDb, WindowRun speech)
{
    const std::vector<double> within (levelsDb.begin() + static_cast<std::ptrdiff_t> (speech.first),
                                      levelsDb.begin() + static_cast<std::ptrdiff_t> (speech.pastLast));
    return valueAtRank (within, std::max<std::size_t> (within.size() / 10, 1) - 1);
}

/** How many windows come before speech: a loud one that most of the next few follow, as they would not a click. */
template <typename Iterator>
std::optional<std::size_t> countUntilSpeech (Iterator begin, Iterator end, double thresholdDb)
{
    constexpr std::ptrdiff_t runWindows = 10;
    constexpr std::ptrdiff_t loudWindowsInSpeech = 6;

    const auto isLoud = [thresholdDb] (double levelDb) { return levelDb > thresholdDb; };

    for (auto window = begin; window != end; ++window)
        if (isLoud (*window)
            && std::count_if (window, window + std::min (runWindows, end - window), isLoud) >= loudWindowsInSpeech)
            return static_cast<std::size_t> (window - begin);

    return std::nullopt;
}

/** Takes in the windows on either side that are still louder than the edge, which a soft onset or a long decay can
    keep well below the speech for a tenth of a second or more.
*/
WindowRun widenedTo (double edgeDb, WindowRun speech, const std::vector<double>& levelsDb)
{
    while (speech.first > 0 && levelsDb[speech.first - 1] > edgeDb)
        --speech.first;

    while (speech.pastLast < levelsDb.size() && levelsDb[speech.pastLast] > edgeDb)
        ++speech.pastLast;

    return speech;
}
} // namespace

int speechWindowSamples (double rate) noexcept
{
    constexpr double windowSeconds = 0.02;
    constexpr int shortestWindowSamples = 64;
    return std::max (shortestWindowSamples, static_cast<int> (std::lround (windowSeconds * rate)));
}

std::optional<WindowRun> findSpeech (const std::vector<double>& levelsDb)
{
    constexpr std::size_t fewestWindows = 4;
    constexpr double speechBelowVoiceDb = 25.0;
    constexpr double edgeAboveRoomDb = 10.0;

    if (levelsDb.size() < fewestWindows)
        return std::nullopt;

    const auto thresholdDb = voiceLevelDb (levelsDb) - speechBelowVoiceDb;
    const auto before = countUntilSpeech (levelsDb.begin(), levelsDb.end(), thresholdDb);
    const auto after = countUntilSpeech (levelsDb.rbegin(), levelsDb.rend(), thresholdDb);

    // Whatever the forward search finds, the backward one finds it too, or a later window.
    if (! before || ! after)
        return std::nullopt;

    const WindowRun speech { *before, levelsDb.size() - *after };
    const auto edgeDb = std::min (roomLevelDb (levelsDb, speech) + edgeAboveRoomDb, thresholdDb);
    return widenedTo (edgeDb, speech, levelsDb);
}
} // namespace bv
