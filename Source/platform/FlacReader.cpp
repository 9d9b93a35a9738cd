/*
 * Reads FLAC through libFLAC's callbacks, one decoded frame at a time. open() takes the format
 * from the header and settles the true length; readSamples() then asks decodeFrameAt() for frame
 * after frame and copies the parts it needs. `frame` and `samples` are the shared state:
 * takeFrame() fills them whenever libFLAC decodes or seeks, and `frame` must be emptied whenever
 * the decoder's position is no longer known.
 */
#include "platform/FlacReader.h"

#include <FLAC/stream_decoder.h>

namespace bv
{
namespace
{
using juce::int64;

class FlacReader final : public juce::AudioFormatReader
{
public:
    // No stream is passed, since libFLAC opens the file itself.
    FlacReader() : juce::AudioFormatReader (nullptr, "FLAC file") { }

    bool open (const juce::File& file)
    {
        const auto ignoreError = [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {};

        // takeHeader() runs during the metadata pass, so a channel count still at 0 means that no
        // stream header was found.
        if (decoder == nullptr
            || FLAC__stream_decoder_init_file (decoder.get(), file.getFullPathName().toRawUTF8(), takeFrame, takeHeader,
                                               ignoreError, this)
                   != FLAC__STREAM_DECODER_INIT_STATUS_OK
            || ! FLAC__stream_decoder_process_until_end_of_metadata (decoder.get()) || numChannels == 0)
            return false;

        // Reaching the last sample shows that the header's length is really there. Otherwise the
        // samples are counted.
        if (lengthInSamples == 0 || ! seekTo (lengthInSamples - 1))
            lengthInSamples = countSamples();

        return true;
    }

    bool readSamples (int* const* dest, int numDestChannels, int destStart, int64 start, int numSamples) override
    {
        // Silence first: gaps between frames and positions past the end are then simply never
        // written.
        for (int channel = 0; channel < numDestChannels; ++channel)
            if (dest[channel] != nullptr)
                std::fill_n (dest[channel] + destStart, numSamples, 0);

        const juce::Range<int64> wanted (start, std::min (start + numSamples, lengthInSamples));

        // With frames of 4096, a read of 1000 samples from 4000 takes 96 from the first frame,
        // moves to 4096 and takes 904 from the next. After a gap the frame may begin beyond the
        // wanted range; the part is then empty and the loop ends.
        for (auto position = start; position < wanted.getEnd() && decodeFrameAt (position); position = frame.getEnd())
        {
            const auto part = frame.getIntersectionWith (wanted);

            for (int channel = 0; channel < numDestChannels && ! part.isEmpty(); ++channel)
                if (dest[channel] != nullptr)
                    std::copy_n (samples[static_cast<std::size_t> (channel)].begin()
                                     + (part.getStart() - frame.getStart()),
                                 part.getLength(), dest[channel] + destStart + (part.getStart() - start));
        }

        return true;
    }

private:
    /** Brings in the frame that holds a position, or after a gap the next one. False when there is neither. */
    bool decodeFrameAt (int64 position)
    {
        if (frame.contains (position))
            return true;

        // Reading on from the frame just decoded needs no seek, which would be much slower.
        const auto isNext = ! frame.isEmpty() && position == frame.getEnd();
        const auto decoded = isNext ? FLAC__stream_decoder_process_single (decoder.get()) != 0 : seekTo (position);
        // At the end of the stream, libFLAC reports success without delivering a frame. The old
        // one then still ends at `position`, and the answer is false.
        return decoded && frame.getEnd() > position;
    }

    bool seekTo (int64 position)
    {
        if (FLAC__stream_decoder_seek_absolute (decoder.get(), static_cast<FLAC__uint64> (position)))
            return true;

        // A failed seek leaves the decoder in an error state until it is flushed. With `frame`
        // emptied, the next read seeks again rather than decoding on from an unknown place.
        FLAC__stream_decoder_flush (decoder.get());
        frame = {};
        return false;
    }

    /** Decodes the whole file, for when its header gives no length or one that it does not have. */
    int64 countSamples()
    {
        // Resetting also rewinds the file, so the header comes by again; takeHeader() ignores it
        // because the channels are already set.
        FLAC__stream_decoder_reset (decoder.get());
        samplesDecoded = 0;
        FLAC__stream_decoder_process_until_end_of_stream (decoder.get());
        FLAC__stream_decoder_flush (decoder.get());
        frame = {};
        return samplesDecoded;
    }

    static void takeHeader (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* context)
    {
        auto& self = *static_cast<FlacReader*> (context);

        if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO || self.numChannels != 0)
            return;

        const auto& info = metadata->data.stream_info;
        self.sampleRate = info.sample_rate;
        self.bitsPerSample = info.bits_per_sample;
        self.numChannels = info.channels;
        self.lengthInSamples = static_cast<int64> (info.total_samples);
    }

    static FLAC__StreamDecoderWriteStatus takeFrame (const FLAC__StreamDecoder*, const FLAC__Frame* decoded,
                                                     const FLAC__int32* const* channels, void* context)
    {
        auto& self = *static_cast<FlacReader*> (context);
        const auto& header = decoded->header;
        // The framework expects integers that fill 32 bits from the top: a 16-bit sample of 1000
        // is shifted by 16 to 65536000.
        const auto toFullScale = [shift = 32 - header.bits_per_sample] (int sample) { return sample << shift; };

        for (unsigned channel = 0; channel < self.numChannels; ++channel)
        {
            auto& kept = self.samples[channel];
            // A frame with fewer channels than the header promised leaves the others silent, and
            // surplus channels are never looked at.
            kept.assign (header.blocksize, 0);

            if (channel < header.channels && channels[channel] != nullptr)
                std::transform (channels[channel], channels[channel] + header.blocksize, kept.begin(), toFullScale);
        }

        // After a seek libFLAC may deliver only part of a block; its header then gives that part's
        // own start and size.
        self.frame =
            juce::Range<int64>::withStartAndLength (static_cast<int64> (header.number.sample_number), header.blocksize);
        self.samplesDecoded += header.blocksize;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    std::array<std::vector<int>, FLAC__MAX_CHANNELS> samples;
    juce::Range<int64> frame; ///< Where `samples` lie in the file.
    int64 samplesDecoded = 0;

    const std::unique_ptr<FLAC__StreamDecoder, decltype (&FLAC__stream_decoder_delete)> decoder {
        FLAC__stream_decoder_new(), FLAC__stream_decoder_delete
    };
};
} // namespace

std::unique_ptr<juce::AudioFormatReader> openFlac (const juce::File& file)
{
    auto reader = std::make_unique<FlacReader>();
    // When opening fails, the reader is destroyed here, and its decoder closes the file.
    return reader->open (file) ? std::move (reader) : nullptr;
}
} // namespace bv
