/*
 * Makes test signals, writes and reads them as files, lays them into chapters and compares the
 * results. The sine, the noise and the position codes depend on their arguments alone, so a test
 * can build the expected audio again and hold it against what was read back. An audio file that
 * cannot be opened or written throws, which ends a test at the cause and not at a later
 * comparison.
 */
#include "support/TestAudio.h"

#include "platform/AudioFileWriter.h"
#include "platform/AudioReaders.h"

namespace bv::test
{
namespace
{
std::unique_ptr<juce::AudioFormatReader> openOrThrow (const juce::File& file)
{
    if (auto reader = openAudioFile (file))
        return reader;

    throw std::runtime_error ("Could not read " + file.getFullPathName().toStdString());
}
} // namespace

Audio makeAudio (int numSamples, const std::function<float (int)>& sampleAt, int channels)
{
    Audio audio (channels, numSamples);

    // sampleAt is called anew for every channel, so it must depend on its argument alone for the
    // channels to be equal.
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, sampleAt (i));

    return audio;
}

Audio sine (int numSamples, double hz, float amplitude, double rate, int channels)
{
    // The phase advance per sample: 441 Hz at a rate of 44100 makes a cycle of 100 samples.
    const auto step = juce::MathConstants<double>::twoPi * hz / rate;
    return makeAudio (
        numSamples, [=] (int i) { return amplitude * static_cast<float> (std::sin (step * i)); }, channels);
}

Audio noise (int numSamples, float amplitude, int seed, int channels)
{
    // One generator runs on through the channels, so each gets a different stretch of its
    // sequence, while the same seed repeats the same noise.
    juce::Random random (seed);
    Audio audio (channels, numSamples);

    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));

    return audio;
}

float positionCode (int64 position)
{
    // The codes run from 1 / 8388608 at position 0 to 0.5 at position 4194303, one 24-bit step
    // apart, and start over at position 4194304. Adding 1 keeps them off zero.
    constexpr int64 steps = 1 << 22;
    return static_cast<float> (position % steps + 1) / static_cast<float> (2 * steps);
}

juce::File writeWav (const juce::File& file, const Audio& audio, double rate, WavEncoding encoding)
{
    file.getParentDirectory().createDirectory();
    AudioFileWriter writer (file, rate, audio.getNumChannels(), encoding);

    if (! writer.write (audio, 0, audio.getNumSamples()) || ! writer.finish())
        throw std::runtime_error ("Could not write " + file.getFullPathName().toStdString());

    return file;
}

Audio readAudio (const juce::File& file)
{
    const auto reader = openOrThrow (file);
    // Channels beyond the second are left out.
    Audio audio (std::min (2, static_cast<int> (reader->numChannels)), static_cast<int> (reader->lengthInSamples));
    readSamples (*reader, audio, 0, audio.getNumSamples(), 0);
    return audio;
}

int addTake (Chapter& chapter, const juce::File& file)
{
    auto reader = openOrThrow (file);
    // The peaks need the reader, so they are made before it is handed over to the chapter.
    auto peaks = Peaks::forTake (file, *reader);
    return chapter.addTake (file, std::move (reader), std::move (peaks));
}

int appendAudio (Chapter& chapter, const juce::File& file, const Audio& audio, bool mastered)
{
    const auto take = addTake (chapter, writeWav (file, audio, chapter.rate));
    // The range is empty, so nothing is replaced: 500 samples added to a chapter of 1000 go in
    // from 1000 to 1000.
    chapter.replaceRange (chapter.length(), chapter.length(), take, 0, audio.getNumSamples(), mastered);
    return take;
}

Audio readAll (const Chapter& chapter)
{
    Audio audio (chapter.channels, static_cast<int> (chapter.length()));
    chapter.read (audio, 0, audio.getNumSamples(), 0);
    return audio;
}

float largestDifference (const Audio& a, const Audio& b)
{
    constexpr auto incomparable = std::numeric_limits<float>::infinity();

    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return incomparable;

    float largest = 0.0f;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const auto difference = std::abs (a.getSample (channel, i) - b.getSample (channel, i));
            // std::max() could lose a NaN, so it becomes infinity, which no later difference
            // lowers.
            largest = std::isnan (difference) ? incomparable : std::max (largest, difference);
        }
    }

    return largest;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace bv::test
