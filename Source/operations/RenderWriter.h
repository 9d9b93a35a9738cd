#pragma once

#include "chapter/Chapter.h"
#include "operations/SampleReader.h"
#include "platform/AudioFileWriter.h"

namespace bv
{
/** Streams audio into a new rendered take, building its waveform on the way. Until addToChapter() succeeds the chapter
    is untouched, and a file that was not completed goes with this object.

    Each step that fails leaves a sentence in `error`.
*/
class RenderWriter
{
public:
    /** How those sentences name the audio: "The disk stopped accepting the <whileWriting>." and "The <onceWritten> was
        written but could not be read back."
    */
    struct Nouns
    {
        const char* whileWriting;
        const char* onceWritten;
    };

    RenderWriter (Chapter&, const juce::File& folder, int channels, Nouns);

    [[nodiscard]] bool openedOk (juce::String& error) const;

    [[nodiscard]] bool write (const juce::AudioBuffer<float>&, int start, int count, juce::String& error);
    [[nodiscard]] bool write (const juce::AudioBuffer<float>&, juce::String& error);

    /** Writes the chapter's own audio over a range, as `source` reads it now. */
    [[nodiscard]] bool writeChapter (const SampleReader& source, SampleRange, juce::String& error);

    /** Completes the file and answers the new take's index, or -1. It lays no segment. A master gives the raw edit
        list that it masters (see Take::mastersOf).
    */
    [[nodiscard]] int addToChapter (juce::String& error, std::vector<Segment> mastersOf = {});

private:
    bool failForDisk (juce::String& error) const;

    Chapter& chapter;
    const Nouns nouns;
    const juce::File file;
    AudioFileWriter writer;
    std::unique_ptr<Peaks> peaks = std::make_unique<Peaks>();
};
} // namespace bv
