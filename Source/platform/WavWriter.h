#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace bv
{
enum class WavEncoding
{
    pcm24,
    float32
};

/** The framework's WAV writer over `stream`, or null. It cannot tell when its last writes fail: give it the stream of
    an OutputFile and ask that, as AudioFileWriter does.
*/
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (std::unique_ptr<juce::OutputStream> stream, double rate,
                                                          int channels, WavEncoding);
} // namespace bv
