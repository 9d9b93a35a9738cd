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
    and one for what an encoder smears ahead of an attack. A click further out still counts, and so does one among
    them, as neither a rise nor a smear stands over both its sides.
*/
constexpr std::size_t windowsBesideSpeech = 2;

struct LevelsDb
{
    double rms = acx::unmeasuredDb;
    double peak = acx::unmeasuredDb;
};

/** The highest peak of the first parts and of the last, however many, from the peaks of consecutive parts given in
    order. It is kept as the points where it changes, at most one for each level that a peak is kept at, where a peak
    for every part of three hours would take 6.5 MB.
*/
class EndPeaks
{
public:
    void add (std::uint16_t peak)
    {
        const auto part = count++;

        if (fromStart.empty() || peak > fromStart.back().peak)
            fromStart.push_back ({ part, peak });

        // Each part that is louder than every later one, in order: the loudest of the last parts is the first of
        // these among them.
        while (! toEnd.empty() && toEnd.back().peak <= peak)
            toEnd.pop_back();

        toEnd.push_back ({ part, peak });
    }

    std::uint16_t ofFirst (std::size_t parts) const
    {
        const auto after = std::ranges::partition_point (fromStart, [parts] (Point p) { return p.part < parts; });
        return after == fromStart.begin() ? 0 : std::prev (after)->peak;
    }

    std::uint16_t ofLast (std::size_t parts) const
    {
        const auto first = count - std::min (count, parts);
        const auto from = std::ranges::partition_point (toEnd, [first] (Point p) { return p.part < first; });
        return from == toEnd.end() ? 0 : from->peak;
    }

private:
    struct Point
    {
        std::size_t part;
        std::uint16_t peak;
    };

    std::vector<Point> fromStart, toEnd;
    std::size_t count = 0;
};

/** The parts of the speech windows of a whole file, and what they were cut from. */
struct FileWindows
{
    double rate = 0.0;
    int partSamples = 0;
    std::size_t partsInWindow = 1;
    PartLevels levels; ///< Of each part, in order.
    EndPeaks peaks;    ///< Of each part's highest sample, kept as its level is.
};

/** The RMS level of the parts from `first`, `count` of them, and their peak, given. */
LevelsDb levelsOf (const FileWindows& file, std::size_t first, std::size_t count, std::uint16_t peak)
{
    if (count == 0)
        return {};

    double sumOfPowers = 0.0;

    for (auto part = first; part < first + count; ++part)
        sumOfPowers += file.levels.power (part);

    return { levelDbOf (sumOfPowers / static_cast<double> (count)), levelcode::toDb (peak) };
}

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
    const auto count = static_cast<std::size_t> (audio.whole().length() / partSamples);
    windows.levels.reserve (count);
    forEachWindow (audio, audio.whole(), partSamples,
                   [&windows] (const juce::AudioBuffer<float>& block, int start, int samples)
                   {
                       const auto peak = levelcode::ofPeak (block.getMagnitude (start, samples));
                       windows.levels.add (powerOf (block, start, samples), isOverHeadAndTailPeakLimit (peak));
                       windows.peaks.add (peak);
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
    const auto speech = findSpeechInParts (file.levels, file.partsInWindow, partsOf (padding, file));

    if (! speech)
        return;

    const auto total = file.levels.size();
    const auto headParts = speech->first;
    const auto tailParts = total - speech->pastLast;
    const auto besideSpeech = windowsBesideSpeech * file.partsInWindow;
    auto headCount = headParts - std::min (headParts, besideSpeech);
    auto tailCount = tailParts - std::min (tailParts, besideSpeech);

    for (auto part = headCount; part < headParts; ++part)
        if (const auto clickParts = clickPartsAt (file.levels, file.partsInWindow, part))
            headCount = std::min (headParts, part + clickParts);

    for (auto part = speech->pastLast + std::min (tailParts, besideSpeech); part-- > speech->pastLast;)
        if (clickPartsAt (file.levels, file.partsInWindow, part) != 0)
            tailCount = total - part;

    const auto head = levelsOf (file, 0, headCount, file.peaks.ofFirst (headCount));
    const auto tail = levelsOf (file, total - tailCount, tailCount, file.peaks.ofLast (tailCount));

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
