/*
 * Opens a sound file by its first bytes and reads it as floats. openAudioFile() turns away what is
 * not an ordinary file with content, openByContent() tries the table's matching rows in order
 * until one yields a reader, and the reader's format is then checked. The same table supplies the
 * extensions for hasAudioExtension() and audioWildcard(). readSamples() fills whatever lies
 * outside the file with zeros.
 */
#include "platform/AudioReaders.h"

#include "platform/FlacReader.h"
#include "platform/Mp3Reader.h"
#include "platform/SoundChunks.h"

namespace bv
{
namespace
{
using Reader = std::unique_ptr<juce::AudioFormatReader>;

template <typename Format>
Reader readAs (std::unique_ptr<juce::InputStream> stream)
{
    // The `true` makes the framework delete the stream when it cannot make a reader, so releasing
    // it here leaks nothing.
    return Reader (stream == nullptr ? nullptr : Format().createReaderFor (stream.release(), true));
}

Reader openWav (const juce::File& file)
{
    return readAs<juce::WavAudioFormat> (openWavSoundChunks (file));
}

Reader openAiff (const juce::File& file)
{
    return readAs<juce::AiffAudioFormat> (openAiffSoundChunks (file));
}

struct ReadableFormat
{
    std::string_view extensions;
    // A format with one signature repeats it: a slot left out would be empty, and every file
    // starts with an empty prefix.
    std::array<std::string_view, 2> signatures;
    Reader (*open) (const juce::File&);

    bool recognises (std::string_view firstBytes) const
    {
        return std::ranges::any_of (signatures, [&] (auto signature) { return firstBytes.starts_with (signature); });
    }
};

// An ID3 tag may stand before a FLAC stream too. MP3 comes last, since its decoder finds frames in almost anything.
constexpr std::array<ReadableFormat, 4> readableFormats { {
    { ".wav", { "RIFF", "RF64" }, openWav },
    { ".aiff;.aif", { "FORM", "FORM" }, openAiff },
    { ".flac", { "fLaC", "ID3" }, openFlac },
    { ".mp3", { "\xff", "ID3" }, openMp3 },
} };

juce::String toString (std::string_view text)
{
    return { text.data(), text.size() };
}

std::string firstBytesOf (const juce::File& file)
{
    // As long as the longest signature. A shorter or unreadable file leaves zeros at the end.
    std::string bytes (4, '\0');

    if (const auto stream = file.createInputStream())
        stream->read (bytes.data(), static_cast<int> (bytes.size()));

    return bytes;
}

Reader openByContent (const juce::File& file)
{
    const auto firstBytes = firstBytesOf (file);
    auto recognised = false;

    for (const auto& format : readableFormats)
    {
        if (! format.recognises (firstBytes))
            continue;

        // A failure moves on to the next row: an MP3 file that starts with "ID3" is tried as FLAC
        // first, and then as MP3.
        if (auto reader = format.open (file))
            return reader;

        recognised = true;
    }

    // Some MP3 files open with padding.
    return ! recognised && file.hasFileExtension (toString (readableFormats.back().extensions)) ? openMp3 (file)
                                                                                                : nullptr;
}

void zeroDamaged (float* samples, int numSamples) noexcept
{
    // Some programs store floats on the scale of 32-bit integers. Anything larger would overflow a mix or a filter.
    constexpr auto largestSample = 0x1p32f;

    // A NaN fails every comparison, so it becomes 0 here along with infinities.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::abs (samples[i]) <= largestSample ? samples[i] : 0.0f;
}
} // namespace

bool isPlausibleSampleRate (double rate) noexcept
{
    constexpr double lowestHz = 1000.0, highestHz = 768000.0;
    return rate >= lowestHz && rate <= highestHz;
}

bool hasAudioExtension (const juce::File& file)
{
    return std::ranges::any_of (readableFormats, [&] (const auto& format)
                                { return file.hasFileExtension (toString (format.extensions)); });
}

juce::String audioWildcard()
{
    juce::StringArray patterns;

    // ".aiff;.aif" becomes "*.aiff;*.aif".
    for (const auto& format : readableFormats)
        patterns.add (toString (format.extensions).replace (".", "*."));

    return patterns.joinIntoString (";");
}

Reader openAudioFile (const juce::File& file)
{
    // A pipe or a device has no size, and opening one may never return.
    if (! file.existsAsFile() || file.getSize() == 0)
        return nullptr;

    auto reader = openByContent (file);

    // Floating-point samples are handled as 32-bit floats from here on, so any other width is
    // refused.
    if (reader == nullptr || ! isPlausibleSampleRate (reader->sampleRate) || reader->numChannels == 0
        || reader->lengthInSamples < 0 || (reader->usesFloatingPointData && reader->bitsPerSample != 32))
        return nullptr;

    return reader;
}

void readSamples (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& dest, int destStart, int numSamples,
                  juce::int64 sourceStart)
{
    // The part of the block that the file covers is [first, end). With sourceStart -100, 512
    // samples wanted and a file of 300, first is 100 and end is 400: source samples 0 to 299 land
    // there, and both sides are zeroed. A block wholly outside the file gives an empty part.
    const auto first = static_cast<int> (std::clamp<juce::int64> (-sourceStart, 0, numSamples));
    const auto end =
        static_cast<int> (std::clamp<juce::int64> (reader.lengthInSamples - sourceStart, first, numSamples));
    const auto wasRead =
        reader.read (&dest, destStart + first, end - first, sourceStart + first, true, dest.getNumChannels() > 1);

    for (int channel = 0; channel < dest.getNumChannels(); ++channel)
    {
        auto* const samples = dest.getWritePointer (channel) + destStart;
        // After a failed read the covered part is cleared too, since it may hold anything.
        std::fill (samples, samples + (wasRead ? first : end), 0.0f);
        std::fill (samples + end, samples + numSamples, 0.0f);

        if (reader.usesFloatingPointData)
            zeroDamaged (samples + first, end - first);
    }
}
} // namespace bv
