/*
 * Gives chapters, edit lists and open files one way of being read. Each readerFor() notes the
 * rate, channels and length once and wraps the source's own read call, which clamp(), load() and
 * forEachBlock() then build on. The source is held by reference, but an edit list is moved into
 * the reader.
 */
#include "operations/SampleReader.h"

#include "platform/AudioReaders.h"

namespace bv
{
SampleRange SampleReader::clamp (int64 from, int64 to) const noexcept
{
    const auto start = std::clamp<int64> (from, 0, length);
    // A reversed range becomes empty: with a length of 1000, 900 to 300 gives 900 to 900.
    return { start, std::clamp (to, start, length) };
}

juce::AudioBuffer<float> SampleReader::load (SampleRange range) const
{
    juce::AudioBuffer<float> audio (channels, static_cast<int> (range.length()));
    read (audio, range.start);
    return audio;
}

bool SampleReader::forEachBlock (SampleRange range, const BlockHandler& handle, int blockSamples) const
{
    juce::AudioBuffer<float> block;

    for (auto position = range.start; position < range.end;)
    {
        const auto count = static_cast<int> (std::min<int64> (blockSamples, range.end - position));
        block.setSize (channels, count, false, false, true);
        read (block, position);
        position += count;

        // The position has already moved on, so the last block reports exactly 1: 20000 samples
        // come as 8192, 8192 and 3616. An empty range never gets here, which also avoids dividing
        // by zero.
        if (! handle (block, static_cast<double> (position - range.start) / static_cast<double> (range.length())))
            return false;
    }

    return true;
}

SampleReader readerFor (const Chapter& chapter)
{
    const auto read = [&chapter] (juce::AudioBuffer<float>& dest, int64 position)
    { chapter.read (dest, 0, dest.getNumSamples(), position); };

    const std::scoped_lock hold (chapter.lock);
    return { chapter.rate, std::clamp (chapter.channels, 1, 2), chapter.length(), read };
}

SampleReader readerFor (const Chapter& chapter, std::vector<Segment> list)
{
    // Must be measured before the list is moved into the lambda below.
    const auto length = totalLength (list);
    const auto read = [&chapter, edits = std::move (list)] (juce::AudioBuffer<float>& dest, int64 position)
    { chapter.read (edits, dest, 0, dest.getNumSamples(), position); };

    const std::scoped_lock hold (chapter.lock);
    return { chapter.rate, std::clamp (chapter.channels, 1, 2), length, read };
}

SampleReader readerFor (juce::AudioFormatReader& file)
{
    const auto read = [&file] (juce::AudioBuffer<float>& dest, int64 position)
    { readSamples (file, dest, 0, dest.getNumSamples(), position); };

    return { file.sampleRate, file.numChannels > 1 ? 2 : 1, file.lengthInSamples, read };
}
} // namespace bv
