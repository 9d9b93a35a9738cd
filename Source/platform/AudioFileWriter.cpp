/*
 * Encodes blocks of floats into a file, through a framework writer over a stream of the
 * OutputFile. Construction opens the file first and the encoder second, write() remembers any
 * failure for good, and finish() flushes, drops the encoder and closes, in that order. What
 * finish() did not complete, the destructor deletes.
 */
#include "platform/AudioFileWriter.h"

#include "platform/MadeFiles.h"

namespace bv
{
AudioFileWriter::AudioFileWriter (const juce::File& fileToWrite, double rate, int channels, WavEncoding encoding)
    : AudioFileWriter (fileToWrite, [=] (std::unique_ptr<juce::OutputStream> stream)
                       { return createWavWriter (std::move (stream), rate, channels, encoding); })
{
}

AudioFileWriter::AudioFileWriter (const juce::File& fileToWrite, const EncoderFactory& makeEncoder)
    : file (fileToWrite),
      output (fileToWrite)
{
    if (output.openedOk())
        encoder = makeEncoder (output.createStream());
}

AudioFileWriter::~AudioFileWriter()
{
    // The encoder may still write its header through the output's stream, so it goes before the
    // file does.
    encoder.reset();

    if (output.openedOk() && ! finished)
        madeFiles::remove (file);
}

bool AudioFileWriter::write (const float* const* channels, int numChannels, int numSamples)
{
    if (encoder == nullptr || ! encoder->writeFromFloatArrays (channels, numChannels, numSamples))
        encoderFailed = true;

    return ! encoderFailed && ! output.failed();
}

bool AudioFileWriter::write (const juce::AudioBuffer<float>& audio, int startSample, int numSamples)
{
    const auto numChannels = std::min (audio.getNumChannels(), 2);
    // The third entry stays null: the framework's write() takes a null-terminated list of
    // channels.
    std::array<const float*, 3> channels {};

    for (int channel = 0; channel < numChannels; ++channel)
        channels[static_cast<std::size_t> (channel)] = audio.getReadPointer (channel) + startSample;

    return write (channels.data(), numChannels, numSamples);
}

bool AudioFileWriter::finish()
{
    // A second call lands here and repeats the first one's answer.
    if (encoder == nullptr)
        return finished;

    const auto flushed = encoder->flush();

    // The framework's writers complete their header when they are destroyed.
    encoder.reset();

    finished = flushed && ! encoderFailed && output.close();
    return finished;
}
} // namespace bv
