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

struct LevelsDb
{
    double rms = acx::unmeasuredDb;
    double peak = acx::unmeasuredDb;
};

LevelsDb levelsOf (std::span<const float> partRms, std::span<const float> partPeaks)
{
    if (partRms.empty())
        return {};

    double sumOfPowers = 0.0;
    double peak = 0.0;

    for (std::size_t i = 0; i < partRms.size(); ++i)
    {
        sumOfPowers += juce::square (static_cast<double> (partRms[i]));
        peak = std::max<double> (peak, partPeaks[i]);
    }

    const auto rms = std::sqrt (sumOfPowers / static_cast<double> (partRms.size()));
    return { juce::Decibels::gainToDecibels (rms, acx::unmeasuredDb),
             juce::Decibels::gainToDecibels (peak, acx::unmeasuredDb) };
}

/** The parts of the speech windows of a whole file, and what they were cut from. */
struct FileWindows
{
    double rate = 0.0;
    int partSamples = 0;
    std::size_t partsInWindow = 1;
    std::vector<float> rms, peaks; ///< Of each part, in order.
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
    FileWindows windows { audio.rate, partSamples, parts, {}, {} };
    windows.peaks.reserve (static_cast<std::size_t> (audio.whole().length() / partSamples));
    windows.rms = measureWindows (audio, audio.whole(), partSamples,
                                  [&windows] (const juce::AudioBuffer<float>& block, int start, int count)
                                  {
                                      windows.peaks.push_back (block.getMagnitude (start, count));
                                      return static_cast<float> (std::sqrt (powerOf (block, start, count)));
                                  });
    return windows;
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
    std::vector<std::uint8_t> overPeakLimit (file.peaks.size());
    std::ranges::transform (file.peaks, overPeakLimit.begin(),
                            [] (float peak) -> std::uint8_t { return isOverHeadAndTailPeakLimit (peak) ? 1 : 0; });
    const auto speech = findSpeechInPartsByRms (file.rms, file.partsInWindow, partsOf (padding, file), overPeakLimit);

    if (! speech)
        return;

    const auto headParts = speech->first;
    const auto tailParts = file.rms.size() - speech->pastLast;
    const auto besideSpeech = windowsBesideSpeech * file.partsInWindow;
    const auto headCount = headParts - std::min (headParts, besideSpeech);
    const auto tailCount = tailParts - std::min (tailParts, besideSpeech);
    const auto rms = std::span (file.rms), peaks = std::span (file.peaks);
    const auto head = levelsOf (rms.first (headCount), peaks.first (headCount));
    const auto tail = levelsOf (rms.last (tailCount), peaks.last (tailCount));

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
