#include "operations/ExportEnds.h"

#include "operations/Levels.h"
#include "operations/RoomTone.h"

namespace bv
{
namespace
{
/** From the first to the last 50 ms that come within 25 dB of typical speech. */
SampleRange findSpeech (const SampleReader& audio)
{
    constexpr double windowSeconds = 0.05;
    constexpr double loudPercentile = 0.95;
    constexpr double speechWithinDbOfLoud = 15.0;
    constexpr double silenceBelowSpeechDb = 25.0;

    const auto windowSamples = std::max (1, static_cast<int> (audio.samplesIn (windowSeconds)));
    const auto levelsDb = windowLevelsDb (audio, audio.whole(), windowSamples);

    if (levelsDb.size() < 2)
        return audio.whole();

    const auto loudRank = std::lround (loudPercentile * static_cast<double> (levelsDb.size() - 1));
    const auto loudDb = valueAtRank (levelsDb, static_cast<std::size_t> (loudRank));
    const auto speechDb = medianAbove (levelsDb, loudDb - speechWithinDbOfLoud, loudDb);

    // The window that gave speechDb passes this, so both searches find one.
    const auto isSpeech = [speechDb] (double levelDb) { return levelDb > speechDb - silenceBelowSpeechDb; };
    const auto first = std::find_if (levelsDb.begin(), levelsDb.end(), isSpeech);
    const auto pastLast = std::find_if (levelsDb.rbegin(), levelsDb.rend(), isSpeech).base();

    return { (first - levelsDb.begin()) * windowSamples, (pastLast - levelsDb.begin()) * windowSamples };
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
} // namespace

ExportEnds planEnds (const Chapter& chapter, double headSeconds, double tailSeconds)
{
    const auto audio = readerFor (chapter);
    const auto speech = headSeconds > 0.0 || tailSeconds > 0.0 ? findSpeech (audio) : audio.whole();

    const SampleRange wanted { headSeconds > 0.0 ? speech.start - audio.samplesIn (headSeconds) : 0,
                               tailSeconds > 0.0 ? speech.end + audio.samplesIn (tailSeconds) : audio.length };
    const auto kept = audio.clamp (wanted.start, wanted.end);

    return { makePad (chapter, audio, kept.start - wanted.start, OuterEdge::start), kept,
             makePad (chapter, audio, wanted.end - kept.end, OuterEdge::end) };
}
} // namespace bv
