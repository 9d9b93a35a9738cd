#pragma once

#include "platform/OutputFile.h"
#include "platform/WavWriter.h"

namespace bv
{
/** Writes an audio file that is either complete and on the disk, or gone: unless finish() succeeds, the destructor
    removes it. To replace a file, write to writingFileFor (target), finish, then putInPlace().

    For one thread at a time.
*/
class AudioFileWriter
{
public:
    /** Makes the format's writer over a stream, or answers null. */
    using EncoderFactory =
        std::function<std::unique_ptr<juce::AudioFormatWriter> (std::unique_ptr<juce::OutputStream>)>;

    AudioFileWriter (const juce::File&, double rate, int channels, WavEncoding);

    /** The factory is called only when the file could be created. */
    AudioFileWriter (const juce::File&, const EncoderFactory&);

    ~AudioFileWriter();

    bool createdFile() const noexcept { return output.openedOk(); }

    /** Whether the file was created and its encoder made. */
    bool openedOk() const noexcept { return encoder != nullptr; }

    /** False when the disk or the encoder refused this or any earlier block. */
    [[nodiscard]] bool write (const float* const* channels, int numChannels, int numSamples);
    [[nodiscard]] bool write (const juce::AudioBuffer<float>&, int startSample, int numSamples);

    /** Flushes the encoder, completes the header, syncs and closes. True only when the whole file is on the disk. */
    [[nodiscard]] bool finish();

private:
    const juce::File file;
    OutputFile output;
    std::unique_ptr<juce::AudioFormatWriter> encoder;
    bool encoderFailed = false;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (AudioFileWriter)
};
} // namespace bv
