#include "dsp/AcxMonitor.h"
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

/** The 20 ms windows of a whole file, and what they were cut from. */
struct FileWindows
{
    double rate = 0.0;
    int windowSamples = 0;
    std::vector<Window> windows;
};

/** The same audio, shown to the monitor as it is read. It must be read once, from start to end. */
SampleReader shownTo (strip::AcxMonitor& monitor, SampleReader audio)
{
    audio.read = [&monitor, read = std::move (audio.read)] (juce::AudioBuffer<float>& dest, int64 position)
    {
        read (dest, position);
        monitor.process (dest.getArrayOfReadPointers(), dest.getNumChannels(), dest.getNumSamples());
    };

    return audio;
}

/** Reads the file once, and on the way shows every sample to the monitor if there is one. None when the file cannot be
    read or is empty.
*/
std::optional<FileWindows> readWindows (const juce::File& file, strip::AcxMonitor* monitor)
{
    const auto reader = openAudioFile (file);

    if (reader == nullptr || reader->lengthInSamples == 0)
        return std::nullopt;

    auto audio = readerFor (*reader);

    if (monitor != nullptr)
    {
        monitor->prepare (audio.rate);
        audio = shownTo (*monitor, std::move (audio));
    }

    const auto windowSamples = std::max (shortestWindowSamples, static_cast<int> (audio.samplesIn (windowSeconds)));
    return FileWindows { audio.rate, windowSamples,
                         measureWindows (audio, audio.whole(), windowSamples, measureWindow) };
}

void findHeadAndTail (const FileWindows& file, AcxResult& result)
{
    const auto& windows = file.windows;

    if (windows.size() < fewestWindows)
        return;

    const auto thresholdRms = speechThresholdOf (windows);
    const auto headWindows = countUntilSpeech (windows.begin(), windows.end(), thresholdRms);
    const auto tailWindows = countUntilSpeech (windows.rbegin(), windows.rend(), thresholdRms);

    if (! headWindows || ! tailWindows)
        return;

    const auto head = levelsOf (std::span (windows).first (*headWindows));
    const auto tail = levelsOf (std::span (windows).last (*tailWindows));

    result.headSeconds = static_cast<double> (*headWindows) * file.windowSamples / file.rate;
    result.tailSeconds = static_cast<double> (*tailWindows) * file.windowSamples / file.rate;
    result.headRmsDb = head.rms;
    result.tailRmsDb = tail.rms;
    result.headPeakDb = head.peak;
    result.tailPeakDb = tail.peak;
}
} // namespace

void measureHeadAndTail (const juce::File& file, AcxResult& result)
{
    if (const auto windows = readWindows (file, nullptr))
        findHeadAndTail (*windows, result);
}

void measureFile (const juce::File& file, AcxResult& result)
{
    strip::AcxMonitor monitor;

    if (const auto windows = readWindows (file, &monitor))
    {
        result = resultOf (monitor, windows->rate);
        findHeadAndTail (*windows, result);
    }
}
} // namespace bv
