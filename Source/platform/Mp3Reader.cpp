/*
 * Decodes MPEG audio through libmpg123 into the float samples that a juce reader delivers. open()
 * sets up the decoder, scans the file and fills in the base class's format fields, which the
 * reading relies on; openMp3() drops a reader whose open() fails. readSamples() seeks where needed
 * and pulls blocks through decode(). All reads share one decoder position and one buffer, so calls
 * must not overlap.
 */
#include "platform/Mp3Reader.h"

#include <mpg123.h>

namespace bv
{
namespace
{
class Mp3Reader final : public juce::AudioFormatReader
{
public:
    Mp3Reader() : juce::AudioFormatReader (nullptr, "MP3 file") { }

    bool open (const juce::File& file)
    {
        // A frame may draw on the bits of the nine before it, so a seek decodes that far back to come out exact.
        constexpr long framesBeforeASeek = 12;

        long rate = 0;
        int channels = 0, encoding = 0;
        auto* const handle = decoder.get();

        // The order matters, and the chain stops at the first failure. Flags are set before the
        // file is opened, and the scan precedes mpg123_length(), which could otherwise answer with
        // an estimate.
        const auto opened =
            handle != nullptr
            && mpg123_param (handle, MPG123_ADD_FLAGS,
                             MPG123_FORCE_FLOAT | MPG123_GAPLESS | MPG123_QUIET | MPG123_SKIP_ID3V2, 0.0)
                   == MPG123_OK
            && mpg123_param (handle, MPG123_PREFRAMES, framesBeforeASeek, 0.0) == MPG123_OK
            && mpg123_open (handle, file.getFullPathName().toRawUTF8()) == MPG123_OK
            && mpg123_getformat (handle, &rate, &channels, &encoding) == MPG123_OK
            && encoding == MPG123_ENC_FLOAT_32
            // Holds the format fixed, should the stream change it half way.
            && mpg123_format_none (handle) == MPG123_OK && mpg123_format (handle, rate, channels, encoding) == MPG123_OK
            && mpg123_scan (handle) == MPG123_OK;

        if (! opened)
            return false;

        sampleRate = static_cast<double> (rate);
        numChannels = static_cast<unsigned> (channels);
        lengthInSamples = mpg123_length (handle);
        bitsPerSample = 32;
        usesFloatingPointData = true;
        // mpg123_length() answers a negative code on failure, so this turns away that case as well
        // as a stream without samples.
        return lengthInSamples > 0;
    }

    bool readSamples (int* const* dest, int numDestChannels, int destStart, juce::int64 start, int numSamples) override
    {
        // Also shortens `numSamples`: with a length of 1000, a read of 200 from 900 has its last
        // 100 silenced and goes on with 100. A start past the end can leave it negative, and then
        // nothing is decoded.
        clearSamplesBeyondAvailableLength (dest, numDestChannels, destStart, start, numSamples, lengthInSamples);

        // A read that carries on where the last one stopped skips the seek, and with it the
        // decoding of the frames before it.
        if (numSamples > 0 && mpg123_tell (decoder.get()) != start && mpg123_seek (decoder.get(), start, SEEK_SET) < 0)
            return false;

        using Float = juce::AudioData::Float32;

        // 10000 samples, for instance, come as blocks of 4096, 4096 and 1808.
        for (int done = 0; done < numSamples; done += samplesPerDecode)
        {
            const auto count = std::min (samplesPerDecode, numSamples - done);
            decode (count);
            ReadHelper<Float, Float, juce::AudioData::NativeEndian>::read (
                dest, destStart + done, numDestChannels, interleaved.data(), static_cast<int> (numChannels), count);
        }

        return true;
    }

private:
    static constexpr int samplesPerDecode = 4096;

    /** Fills `interleaved`, with silence where the stream is damaged or ends early. */
    void decode (int numSamples)
    {
        auto* const bytes = reinterpret_cast<unsigned char*> (interleaved.data());
        const auto wanted = static_cast<std::size_t> (numSamples) * numChannels * sizeof (float);
        std::size_t filled = 0;

        // MPG123_NEW_FORMAT is a notice rather than an error, so reading goes on after it. Any
        // other status ends the loop, and zero bytes, which are 0.0f, fill the rest.
        for (int status = MPG123_NEW_FORMAT; status == MPG123_NEW_FORMAT && filled < wanted;)
        {
            std::size_t got = 0;
            status = mpg123_read (decoder.get(), bytes + filled, wanted - filled, &got);
            filled += got;
        }

        std::fill (bytes + filled, bytes + wanted, 0);
    }

    const std::unique_ptr<mpg123_handle, decltype (&mpg123_delete)> decoder { mpg123_new (nullptr, nullptr),
                                                                              mpg123_delete };
    // Room for two channels, the most that an MPEG audio stream decodes to here.
    std::array<float, 2 * samplesPerDecode> interleaved {};
};
} // namespace

std::unique_ptr<juce::AudioFormatReader> openMp3 (const juce::File& file)
{
    auto reader = std::make_unique<Mp3Reader>();
    return reader->open (file) ? std::move (reader) : nullptr;
}
} // namespace bv
