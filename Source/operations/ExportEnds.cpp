#include "operations/ExportEnds.h"

#include "operations/Levels.h"
#include "operations/RoomTone.h"
#include "operations/SpeechBounds.h"

#include <optional>

namespace bv
{
namespace
{
/** From the first to the last part of speech; none when none is found. The padding, in samples, is room tone that the
    exporter made.
*/
std::optional<SampleRange> speechIn (const SampleReader& audio, int64 headPadding = 0, int64 tailPadding = 0)
{
    const auto windowSamples = speechWindowSamples (audio.rate);
    const auto parts = speechWindowParts (windowSamples);
    const auto partSamples = windowSamples / static_cast<int> (parts);
    PartLevels levels;
    levels.reserve (static_cast<std::size_t> (audio.whole().length() / partSamples));
    forEachWindow (audio, audio.whole(), partSamples,
                   [&levels] (const juce::AudioBuffer<float>& block, int start, int count)
                   {
                       levels.add (powerOf (block, start, count),
                                   isOverHeadAndTailPeakLimit (levelcode::ofPeak (block.getMagnitude (start, count))));
                   });
    const auto partsIn = [partSamples] (int64 samples) { return static_cast<std::size_t> (samples / partSamples); };
    const auto speech = findSpeechInParts (levels, parts, { partsIn (headPadding), partsIn (tailPadding) });

    if (! speech)
        return std::nullopt;

    return SampleRange { static_cast<int64> (speech->first) * partSamples,
                         static_cast<int64> (speech->pastLast) * partSamples };
}

enum class OuterEdge
{
    start,
    end
};

void fadeFromSilence (juce::AudioBuffer<float>& pad, OuterEdge edge, double rate)
{
    constexpr double fadeSeconds = 0.11;
    const auto fadeSamples = std::min (static_cast<int> (std::lround (fadeSeconds * rate)), pad.getNumSamples() / 2);

    if (fadeSamples < 2)
        return;

    for (int i = 0; i < fadeSamples; ++i)
    {
        const auto fraction = (static_cast<float> (i) + 0.5f) / static_cast<float> (fadeSamples);
        const auto index = edge == OuterEdge::start ? i : pad.getNumSamples() - 1 - i;
        pad.applyGain (index, 1, std::sin (fraction * juce::MathConstants<float>::halfPi));
    }
}

/** Room tone, or silence for a chapter that has none. */
juce::AudioBuffer<float> makePad (const Chapter& chapter, const SampleReader& audio, int64 length, OuterEdge edge)
{
    juce::AudioBuffer<float> pad (audio.channels, static_cast<int> (length));
    pad.clear();

    if (makeRoomTone (chapter, length, pad, audio.length / 2))
        fadeFromSilence (pad, edge, audio.rate);

    return pad;
}

/** The file that these ends make of the chapter, as it will be read back: the head's pad, what is kept, the tail's. */
SampleReader fileOf (const SampleReader& audio, const ExportEnds& ends)
{
    const auto head = static_cast<int64> (ends.headPad.getNumSamples());
    const auto kept = ends.kept;
    const auto tail = static_cast<int64> (ends.tailPad.getNumSamples());

    const auto read = [&audio, &ends, head, kept] (juce::AudioBuffer<float>& dest, int64 position)
    {
        dest.clear();
        const auto length = static_cast<int64> (dest.getNumSamples());

        // Each piece of the file, where it begins in the file, and how to fill a stretch of it.
        const auto copyPad = [&dest] (const juce::AudioBuffer<float>& pad, int64 from, int to, int count)
        {
            for (int channel = 0; channel < dest.getNumChannels(); ++channel)
                dest.copyFrom (channel, to, pad, std::min (channel, pad.getNumChannels() - 1), static_cast<int> (from),
                               count);
        };

        const auto overlap = [&] (int64 pieceStart, int64 pieceLength, const auto& fill)
        {
            const auto from = std::max (position, pieceStart);
            const auto to = std::min (position + length, pieceStart + pieceLength);

            if (from < to)
                fill (from - pieceStart, static_cast<int> (from - position), static_cast<int> (to - from));
        };

        overlap (0, head, [&] (int64 from, int to, int count) { copyPad (ends.headPad, from, to, count); });
        overlap (head, kept.length(),
                 [&] (int64 from, int to, int count)
                 {
                     juce::AudioBuffer<float> piece (dest.getNumChannels(), count);
                     audio.read (piece, kept.start + from);

                     for (int channel = 0; channel < dest.getNumChannels(); ++channel)
                         dest.copyFrom (channel, to, piece, channel, 0, count);
                 });
        overlap (head + kept.length(), static_cast<int64> (ends.tailPad.getNumSamples()),
                 [&] (int64 from, int to, int count) { copyPad (ends.tailPad, from, to, count); });
    };

    return { audio.rate, audio.channels, head + kept.length() + tail, read };
}

ExportEnds endsAround (const Chapter& chapter, const SampleReader& audio, SampleRange speech, double headSeconds,
                       double tailSeconds)
{
    const SampleRange wanted { headSeconds > 0.0 ? speech.start - audio.samplesIn (headSeconds) : 0,
                               tailSeconds > 0.0 ? speech.end + audio.samplesIn (tailSeconds) : audio.length };
    const auto kept = audio.clamp (wanted.start, wanted.end);

    return { makePad (chapter, audio, kept.start - wanted.start, OuterEdge::start), kept,
             makePad (chapter, audio, wanted.end - kept.end, OuterEdge::end) };
}
} // namespace

ExportEnds planEnds (const Chapter& chapter, double headSeconds, double tailSeconds)
{
    const auto audio = readerFor (chapter);

    if (headSeconds <= 0.0 && tailSeconds <= 0.0)
        return endsAround (chapter, audio, audio.whole(), headSeconds, tailSeconds);

    const auto found = speechIn (audio);
    auto speech = found.value_or (audio.whole());
    auto ends = endsAround (chapter, audio, speech, headSeconds, tailSeconds);

    if (! found)
        return ends;

    // The verdict finds the speech again in the file, which holds less room than the chapter. Where it hears more of
    // it there, the ends are made around what it hears, so that the file is judged as it was made; a sound is kept
    // rather than cut.
    const auto file = fileOf (audio, ends);
    const auto head = static_cast<int64> (ends.headPad.getNumSamples());

    if (const auto heard = speechIn (file, head, ends.tailPad.getNumSamples()))
    {
        const auto inChapter = [&] (int64 filePosition)
        { return std::clamp (filePosition - head + ends.kept.start, ends.kept.start, ends.kept.end); };
        const SampleRange wider { std::min (speech.start, inChapter (heard->start)),
                                  std::max (speech.end, inChapter (heard->end)) };

        // Nearer than a window is too near to tell.
        const auto window = static_cast<int64> (speechWindowSamples (audio.rate));

        if (wider.start < speech.start - window || wider.end > speech.end + window)
            ends = endsAround (chapter, audio, wider, headSeconds, tailSeconds);
    }

    return ends;
}
} // namespace bv
