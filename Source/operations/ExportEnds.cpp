/*
 * Plans the start and stop of a delivered chapter around its speech. One pass over the audio turns
 * it into part levels, from which the first and last speech are found; the wanted range is then
 * laid around them and clamped to the audio. Whatever the clamp takes off an end comes back as a
 * pad, so head pad, kept range and tail pad together have the wanted length.
 */
#include "operations/ExportEnds.h"

#include "operations/Levels.h"
#include "operations/RoomTone.h"
#include "operations/SpeechBounds.h"

namespace bv
{
namespace
{
/** From the first to the last part of speech; all of the chapter when none is found. */
SampleRange speechIn (const SampleReader& audio)
{
    const auto windowSamples = speechWindowSamples (audio.rate);
    const auto parts = speechWindowParts (windowSamples);
    const auto partSamples = windowSamples / static_cast<int> (parts);
    PartLevels levels;
    levels.reserve (static_cast<std::size_t> (audio.whole().length() / partSamples));
    // Parts are added in order from sample 0, so a part's index times partSamples is its position.
    forEachWindow (audio, audio.whole(), partSamples,
                   [&levels] (const juce::AudioBuffer<float>& block, int start, int count)
                   {
                       levels.add (powerOf (block, start, count),
                                   isOverHeadAndTailPeakLimit (levelcode::ofPeak (block.getMagnitude (start, count))));
                   });
    const auto speech = findSpeechInParts (levels, parts);

    if (! speech)
        return audio.whole();

    return { static_cast<int64> (speech->first) * partSamples, static_cast<int64> (speech->pastLast) * partSamples };
}

enum class OuterEdge
{
    start,
    end
};

void fadeFromSilence (juce::AudioBuffer<float>& pad, OuterEdge edge, double rate)
{
    constexpr double fadeSeconds = 0.11;
    // At most half the pad: 1000 samples at 44100 Hz fade over 500, not 4851.
    const auto fadeSamples = std::min (static_cast<int> (std::lround (fadeSeconds * rate)), pad.getNumSamples() / 2);

    if (fadeSamples < 2)
        return;

    for (int i = 0; i < fadeSamples; ++i)
    {
        // The half-sample offset keeps each gain strictly between 0 and 1.
        const auto fraction = (static_cast<float> (i) + 0.5f) / static_cast<float> (fadeSamples);
        const auto index = edge == OuterEdge::start ? i : pad.getNumSamples() - 1 - i;
        pad.applyGain (index, 1, std::sin (fraction * juce::MathConstants<float>::halfPi));
    }
}

/** Room tone, or silence for a chapter that has none. */
juce::AudioBuffer<float> makePad (const Chapter& chapter, const SampleReader& audio, int64 length, OuterEdge edge)
{
    juce::AudioBuffer<float> pad (audio.channels, static_cast<int> (length));
    // A new buffer's contents are undefined, and they stay as the pad when makeRoomTone() answers
    // false.
    pad.clear();

    if (makeRoomTone (chapter, length, pad, audio.length / 2))
        fadeFromSilence (pad, edge, audio.rate);

    return pad;
}
} // namespace

ExportEnds planEnds (const Chapter& chapter, double headSeconds, double tailSeconds)
{
    const auto audio = readerFor (chapter);
    const auto speech = headSeconds > 0.0 || tailSeconds > 0.0 ? speechIn (audio) : audio.whole();

    // This may reach outside the audio. Speech at sample 22050 with a 0.75 s head at 44100 Hz
    // starts it at -11025, which becomes 11025 samples of pad.
    const SampleRange wanted { headSeconds > 0.0 ? speech.start - audio.samplesIn (headSeconds) : 0,
                               tailSeconds > 0.0 ? speech.end + audio.samplesIn (tailSeconds) : audio.length };
    const auto kept = audio.clamp (wanted.start, wanted.end);

    return { makePad (chapter, audio, kept.start - wanted.start, OuterEdge::start), kept,
             makePad (chapter, audio, wanted.end - kept.end, OuterEdge::end) };
}
} // namespace bv
