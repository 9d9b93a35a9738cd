#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

struct lame_global_struct;

namespace bv
{
/** Encodes float audio as constant-bit-rate MP3, through LAME. For one thread at a time. */
class Mp3Writer final : public juce::AudioFormatWriter
{
public:
    /** A writer over a stream that can seek, or null with a sentence in `error` when the encoder refuses. */
    static std::unique_ptr<Mp3Writer> create (std::unique_ptr<juce::OutputStream>, double rate, int channels, int kbps,
                                              juce::String& error);

    ~Mp3Writer() override;

    /** The samples are floats, whatever the framework's signature says. */
    bool write (const int** samples, int numSamples) override;

    /** Ends the stream with its last frames and its tag. Nothing can be written afterwards; calling it again only
        repeats the answer.
    */
    bool flush() override;

private:
    using Encoder = std::unique_ptr<lame_global_struct, int (*) (lame_global_struct*)>;

    Mp3Writer (std::unique_ptr<juce::OutputStream>, double rate, int channels, Encoder);

    void makeRoomFor (int numSamples);
    bool writeEncoded (int numBytes);
    bool writeTagFrame();

    const Encoder encoder;
    const juce::int64 startPosition;
    juce::AudioBuffer<float> clipped;
    std::vector<unsigned char> encoded;
    std::optional<bool> flushResult;
};
} // namespace bv
