#include "operations/Levels.h"
#include "operations/Measurement.h"
#include "platform/AudioReaders.h"

#include <optional>
#include <span>

namespace bv
{
namespace
{
constexpr double windowSeconds = 0.02;
constexpr int shortestWindowSamples = 64;
constexpr std::size_t fewestWindows = 4;

struct Window
{
    float rms = 0.0f;
    float peak = 0.0f;
};

Window measureWindow (const juce::AudioBuffer<float>& audio, int start, int count)
{
    return { static_cast<float> (std::sqrt (powerOf (audio, start, count))), audio.getMagnitude (start, count) };
}

/** About 25 dB above the room, which is taken to be the tenth percentile. */
double speechThresholdOf (const std::vector<Window>& windows)
{
    constexpr double timesTheRoom = 17.8;
    constexpr double lowestRms = 1.0e-5;

    std::vector<double> rms (windows.size());
    std::ranges::transform (windows, rms.begin(), &Window::rms);

    const auto roomRms = valueAtRank (std::move (rms), std::max<std::size_t> (windows.size() / 10, 1) - 1);
    return std::max (lowestRms, timesTheRoom * roomRms);
}

/** How many windows come before speech: a loud one that most of the next few follow, as they would not a click. */
template <typename Iterator>
std::optional<std::size_t> countUntilSpeech (const Iterator& begin, const Iterator& end, double thresholdRms)
{
    constexpr std::ptrdiff_t runWindows = 10;
    constexpr std::ptrdiff_t loudWindowsInSpeech = 6;

    const auto isLoud = [thresholdRms] (const Window& window) { return window.rms > thresholdRms; };

    for (auto window = begin; window != end; ++window)
        if (isLoud (*window)
            && std::count_if (window, window + std::min (runWindows, end - window), isLoud) >= loudWindowsInSpeech)
            return static_cast<std::size_t> (window - begin);

    return std::nullopt;
}

struct LevelsDb
{
    double rms = acx::unmeasuredDb;
    double peak = acx::unmeasuredDb;
};

LevelsDb levelsOf (std::span<const Window> windows)
{
    if (windows.empty())
        return {};

    double sumOfPowers = 0.0;
    double peak = 0.0;

    for (const auto& window : windows)
    {
        sumOfPowers += juce::square (static_cast<double> (window.rms));
        peak = std::max<double> (peak, window.peak);
    }

    const auto rms = std::sqrt (sumOfPowers / static_cast<double> (windows.size()));
    return { juce::Decibels::gainToDecibels (rms, acx::unmeasuredDb),
             juce::Decibels::gainToDecibels (peak, acx::unmeasuredDb) };
}
} // namespace

void measureHeadAndTail (const juce::File& file, AcxResult& result)
{
    const auto reader = openAudioFile (file);

    if (reader == nullptr)
        return;

    const auto audio = readerFor (*reader);
    const auto windowSamples = std::max (shortestWindowSamples, static_cast<int> (audio.samplesIn (windowSeconds)));
    const auto windows = measureWindows (audio, audio.whole(), windowSamples, measureWindow);

    if (windows.size() < fewestWindows)
        return;

    const auto thresholdRms = speechThresholdOf (windows);
    const auto headWindows = countUntilSpeech (windows.begin(), windows.end(), thresholdRms);
    const auto tailWindows = countUntilSpeech (windows.rbegin(), windows.rend(), thresholdRms);

    if (! headWindows || ! tailWindows)
        return;

    const auto head = levelsOf (std::span (windows).first (*headWindows));
    const auto tail = levelsOf (std::span (windows).last (*tailWindows));

    result.headSeconds = static_cast<double> (*headWindows) * windowSamples / audio.rate;
    result.tailSeconds = static_cast<double> (*tailWindows) * windowSamples / audio.rate;
    result.headRmsDb = head.rms;
    result.tailRmsDb = tail.rms;
    result.headPeakDb = head.peak;
    result.tailPeakDb = tail.peak;
}
} // namespace bv
