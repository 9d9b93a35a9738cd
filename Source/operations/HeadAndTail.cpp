#include "dsp/AcxMonitor.h"
#include "operations/Levels.h"
#include "operations/Measurement.h"
#include "operations/SpeechBounds.h"
#include "platform/AudioReaders.h"

#include <optional>
#include <span>

namespace bv
{
namespace
{
/** Left out of the levels of the head and the tail: one for a rise that begins part way through a window, and one for
    what an encoder smears ahead of an attack. A click further out still counts.
*/
constexpr std::size_t windowsBesideSpeech = 2;

struct Window
{
    float rms = 0.0f;
    float peak = 0.0f;
};

Window measureWindow (const juce::AudioBuffer<float>& audio, int start, int count)
{
    return { static_cast<float> (std::sqrt (powerOf (audio, start, count))), audio.getMagnitude (start, count) };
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

    const auto windowSamples = speechWindowSamples (audio.rate);
    return FileWindows { audio.rate, windowSamples,
                         measureWindows (audio, audio.whole(), windowSamples, measureWindow) };
}

/** The whole windows that padding fills. */
PaddingWindows windowsOf (const Padding& padding, const FileWindows& file)
{
    const auto windowsIn = [&file] (double seconds)
    { return static_cast<std::size_t> (std::max<int64> (0, std::llround (seconds * file.rate) / file.windowSamples)); };

    return { windowsIn (padding.headSeconds), windowsIn (padding.tailSeconds) };
}

void findHeadAndTail (const FileWindows& file, const Padding& padding, AcxResult& result)
{
    const auto& windows = file.windows;
    std::vector<double> levelsDb (windows.size());
    std::ranges::transform (windows, levelsDb.begin(),
                            [] (const Window& window) { return levelDbOf (juce::square<double> (window.rms)); });

    const auto speech = findSpeech (levelsDb, windowsOf (padding, file));

    if (! speech)
        return;

    const auto headWindows = speech->first;
    const auto tailWindows = windows.size() - speech->pastLast;
    const auto all = std::span (windows);
    const auto head = levelsOf (all.first (headWindows - std::min (headWindows, windowsBesideSpeech)));
    const auto tail = levelsOf (all.last (tailWindows - std::min (tailWindows, windowsBesideSpeech)));

    result.headSeconds = static_cast<double> (headWindows) * file.windowSamples / file.rate;
    result.tailSeconds = static_cast<double> (tailWindows) * file.windowSamples / file.rate;
    result.headRmsDb = head.rms;
    result.tailRmsDb = tail.rms;
    result.headPeakDb = head.peak;
    result.tailPeakDb = tail.peak;
}
} // namespace

void measureHeadAndTail (const juce::File& file, AcxResult& result, const Padding& padding)
{
    if (const auto windows = readWindows (file, nullptr))
        findHeadAndTail (*windows, padding, result);
}

void measureFile (const juce::File& file, AcxResult& result, const Padding& padding)
{
    strip::AcxMonitor monitor;

    if (const auto windows = readWindows (file, &monitor))
    {
        result = resultOf (monitor, windows->rate);
        findHeadAndTail (*windows, padding, result);
    }
}
} // namespace bv
