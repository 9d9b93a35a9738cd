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
/** Left out of the levels of the head and the tail, in windows: one for a rise that begins part way through a window,
    and one for what an encoder smears ahead of an attack. A click further out still counts.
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

/** The parts of the speech windows of a whole file, and what they were cut from. */
struct FileWindows
{
    double rate = 0.0;
    int partSamples = 0;
    std::size_t partsInWindow = 1;
    std::vector<Window> parts;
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
    const auto parts = speechWindowParts (windowSamples);
    const auto partSamples = windowSamples / static_cast<int> (parts);
    return FileWindows { audio.rate, partSamples, parts,
                         measureWindows (audio, audio.whole(), partSamples, measureWindow) };
}

/** The whole parts that padding fills. */
PaddingWindows partsOf (const Padding& padding, const FileWindows& file)
{
    const auto partsIn = [&file] (double seconds)
    { return static_cast<std::size_t> (std::max<int64> (0, std::llround (seconds * file.rate) / file.partSamples)); };

    return { partsIn (padding.headSeconds), partsIn (padding.tailSeconds) };
}

void findHeadAndTail (const FileWindows& file, const Padding& padding, AcxResult& result)
{
    const auto& parts = file.parts;
    std::vector<double> powers (parts.size());
    std::ranges::transform (parts, powers.begin(), [] (const Window& part) { return juce::square<double> (part.rms); });

    const auto speech = findSpeechInParts (powers, file.partsInWindow, partsOf (padding, file));

    if (! speech)
        return;

    const auto headParts = speech->first;
    const auto tailParts = parts.size() - speech->pastLast;
    const auto all = std::span (parts);
    const auto besideSpeech = windowsBesideSpeech * file.partsInWindow;
    const auto head = levelsOf (all.first (headParts - std::min (headParts, besideSpeech)));
    const auto tail = levelsOf (all.last (tailParts - std::min (tailParts, besideSpeech)));

    result.headSeconds = static_cast<double> (headParts) * file.partSamples / file.rate;
    result.tailSeconds = static_cast<double> (tailParts) * file.partSamples / file.rate;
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
