#include "platform/WavWriter.h"

namespace bv
{
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (std::unique_ptr<juce::OutputStream> stream, double rate,
                                                          int channels, WavEncoding encoding)
{
    // In the framework's WAV writer 32 bits always means IEEE float.
    const auto bits = encoding == WavEncoding::float32 ? 32 : 24;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), rate, static_cast<unsigned> (channels), bits, {}, 0));

    if (writer != nullptr)
        std::ignore = stream.release();

    return writer;
}
} // namespace bv
