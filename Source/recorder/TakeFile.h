#pragma once

#include "platform/OutputFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace bv
{
/** A 24-bit WAV file that is worth keeping however its writing ends. Its header is brought up to date and synced every
    few seconds of audio, and when the disk fails, what reached it stays. One thread at a time.
*/
class TakeFile
{
public:
    static constexpr double secondsBetweenSyncs = 5.0;

    /** Creates the file and writes its header. When that fails, no file is left. */
    TakeFile (const juce::File&, double rate, int channels);

    /** Whether the file is open, and the disk has refused nothing so far. */
    bool isAccepting() const noexcept { return encoder != nullptr && ! output.failed(); }

    /** Appends as many of the buffer's channels as the file has. Only while isAccepting(). */
    void write (const juce::AudioBuffer<float>&);

    /** Completes the header, syncs and closes. How much the file holds is then for a reader to say. */
    void close();

private:
    OutputFile output;
    std::unique_ptr<juce::AudioFormatWriter> encoder;
    const juce::int64 samplesBetweenSyncs;
    juce::int64 samplesSinceSync = 0;
};
} // namespace bv
