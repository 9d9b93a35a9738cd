/*
 * Sends each piece of audio both to a wav file and to the peaks, then reopens the finished file
 * and hands reader and peaks to the chapter as a take. Check openedOk() before the first write,
 * and call addToChapter() last and only once, since it finishes the file and gives the peaks away.
 */
#include "operations/RenderWriter.h"

#include "operations/Failure.h"
#include "operations/RenderedTake.h"
#include "operations/SampleReader.h"
#include "platform/AudioReaders.h"

namespace bv
{
// The file must stay declared ahead of the writer: members are initialised in the order of their
// declaration, and the writer is built from that path.
RenderWriter::RenderWriter (Chapter& owner, const juce::File& folder, int channels, Nouns nounsToUse)
    : chapter (owner),
      nouns (nounsToUse),
      file (nextIntermediate (chapter, folder)),
      writer (file, readerFor (chapter).rate, channels, WavEncoding::float32)
{
    peaks->reset (channels);
}

bool RenderWriter::openedOk (juce::String& error) const
{
    if (! writer.createdFile())
        return fail (error, "Could not write to " + file.getFullPathName());

    return writer.openedOk() || fail (error, "Could not start a wav file.");
}

bool RenderWriter::write (const juce::AudioBuffer<float>& audio, int start, int count, juce::String& error)
{
    // The framework's writer copies whatever it is given, so a long stretch goes in pieces.
    for (int done = 0, piece = 0; done < count; done += piece)
    {
        piece = std::min (count - done, SampleReader::defaultBlockSamples);

        // The peaks get two channels whatever the audio has: mono gives its one channel twice, and
        // more than two give the first and the last.
        const std::array channels { audio.getReadPointer (0, start + done),
                                    audio.getReadPointer (audio.getNumChannels() - 1, start + done) };
        peaks->append (channels.data(), static_cast<int> (channels.size()), piece);

        if (! writer.write (audio, start + done, piece))
            return failForDisk (error);
    }

    return true;
}

bool RenderWriter::write (const juce::AudioBuffer<float>& audio, juce::String& error)
{
    return write (audio, 0, audio.getNumSamples(), error);
}

bool RenderWriter::writeChapter (const SampleReader& source, SampleRange range, juce::String& error)
{
    return write (source.load (range), error);
}

int RenderWriter::addToChapter (juce::String& error, std::vector<Segment> mastersOf)
{
    if (! writer.finish())
    {
        failForDisk (error);
        return -1;
    }

    auto reader = openAudioFile (file);

    // Peaks of another length than the file would draw a waveform that does not fit it, so the
    // take is refused.
    if (reader == nullptr || reader->lengthInSamples != peaks->total)
    {
        error = "The " + juce::String (nouns.onceWritten) + " was written but could not be read back.";
        return -1;
    }

    peaks->writeCache (file);
    // One lock spans both steps, so that nobody who takes it finds the take without the list that
    // it masters.
    const std::scoped_lock hold (chapter.lock);
    const auto take = chapter.addTake (file, std::move (reader), std::move (peaks));
    chapter.takes[static_cast<std::size_t> (take)]->mastersOf = std::move (mastersOf);
    return take;
}

bool RenderWriter::failForDisk (juce::String& error) const
{
    return fail (error, "The disk stopped accepting the " + juce::String (nouns.whileWriting) + ".");
}
} // namespace bv
