/*
 * Finds the format and sound chunks of a WAV or AIFF file, checks the sample layout, and puts a
 * newly written header in front of the original samples. Each opener walks the chunks once for
 * each tag, copies a fixed number of format bytes, and settles where the samples lie. It then
 * hands the file over to a SplicedStream, which answers reads from the header in memory first and
 * from the sample range after it. The helpers share one input stream and move its position, so
 * each seeks before it reads.
 */
#include "platform/SoundChunks.h"

#include "platform/ReadAheadFile.h"

#include <algorithm>
#include <array>
#include <optional>

namespace bv
{
namespace
{
using juce::int64;
using Bytes = juce::Range<int64>;

// A file opens with a tag, a size and a kind, four bytes each; a chunk opens with a tag and a
// size.
constexpr int64 fileHeaderBytes = 12;
constexpr int64 chunkHeaderBytes = 8;

/** A header held in memory, followed by a stretch of a file. */
class SplicedStream final : public juce::InputStream
{
public:
    SplicedStream (juce::MemoryBlock headerBytes, std::unique_ptr<juce::InputStream> source, Bytes stretch)
        : header (std::move (headerBytes)),
          file (std::move (source)),
          body (stretch)
    {
    }

    int64 getTotalLength() override { return headerSize() + body.getLength(); }
    int64 getPosition() override { return position; }
    bool isExhausted() override { return position >= getTotalLength(); }

    bool setPosition (int64 newPosition) override
    {
        position = std::clamp<int64> (newPosition, 0, getTotalLength());
        return true;
    }

    int read (void* dest, int maxBytes) override
    {
        const auto wanted = static_cast<int> (std::min<int64> (maxBytes, getTotalLength() - position));
        // How much of the request the header still covers. With a header of 104 bytes and the
        // position at 100, a request for 10 takes 4 bytes here and the other 6 from the start of
        // the body.
        auto done = static_cast<int> (std::clamp<int64> (headerSize() - position, 0, wanted));

        if (done > 0)
            header.copyTo (dest, static_cast<int> (position), static_cast<std::size_t> (done));

        if (done < wanted)
            done += file.read (static_cast<char*> (dest) + done, wanted - done,
                               body.getStart() + position + done - headerSize());

        // Advances by what was really read, so a short read from the file leaves the position at
        // the first byte not delivered.
        position += done;
        return done;
    }

private:
    int64 headerSize() const noexcept { return static_cast<int64> (header.getSize()); }

    const juce::MemoryBlock header;
    ReadAheadFile file; ///< The framework's readers ask for under 6 KB at a time.
    const Bytes body;
    // Counts through header and body as one stream, so it is not a position in the file.
    int64 position = 0;
};

// WAV and AIFF files lay out their chunks alike but write the sizes in opposite byte orders, so
// one search serves both.
enum class ByteOrder
{
    little,
    big
};

// Success leaves the file just past the tag; findChunk relies on this to read the size that
// follows.
bool hasTagAt (juce::InputStream& file, int64 position, std::string_view tag)
{
    std::array<char, 4> found {};
    return file.setPosition (position) && file.read (found.data(), 4) == 4 && tag == std::string_view (found.data(), 4);
}

/** Where the contents of the first chunk with this tag lie, as far as the file goes. */
std::optional<Bytes> findChunk (juce::InputStream& file, std::string_view tag, ByteOrder order)
{
    // Bounds the walk through a damaged file, where chunks of size 0 would move it on by only 8
    // bytes at a time.
    constexpr int mostChunks = 1000;
    const auto fileSize = file.getTotalLength();
    auto position = fileHeaderBytes;

    for (int i = 0; i < mostChunks && position + chunkHeaderBytes <= fileSize; ++i)
    {
        const auto found = hasTagAt (file, position, tag);
        // Sizes are unsigned: without the cast, one of 2 GB or more would turn negative and send
        // the walk backwards.
        const int64 size =
            static_cast<juce::uint32> (order == ByteOrder::big ? file.readIntBigEndian() : file.readInt());
        position += chunkHeaderBytes;

        // A size that reaches past the end of the file is cut to what is there.
        if (found)
            return Bytes (position, std::min (position + size, fileSize));

        // Chunks start at even offsets, so one of 5 bytes is followed by a byte of padding that
        // its size leaves out.
        position += size + (size & 1);
    }

    return std::nullopt;
}

/** Whether four bytes could begin a chunk: a tag of printable characters. */
bool hasChunkAt (juce::InputStream& file, int64 position)
{
    std::array<char, 4> tag {};

    return file.setPosition (position) && file.read (tag.data(), 4) == 4
           && std::ranges::all_of (tag, [] (char c) { return c >= ' ' && c <= '~'; });
}

/** A recording cut off by a crash holds more samples than its header has been told of so far. When no chunk follows
    the samples that the header claims, whatever follows them is the rest of the recording.
*/
Bytes withUnclaimedSamples (juce::InputStream& file, Bytes samples)
{
    const auto fileSize = file.getTotalLength();
    // Skips the padding byte after an odd length, where the next chunk would begin.
    const auto claimedEnd = samples.getEnd() + (samples.getLength() & 1);

    return claimedEnd < fileSize && ! hasChunkAt (file, claimedEnd) ? samples.withEnd (fileSize) : samples;
}

// Samples must fill whole bytes, so 12 bits is refused while 8, 16, 24 and 32 pass. A field that
// was missing from the format chunk arrives here as 0 and is refused too.
bool isReadableLayout (int channels, int bitsPerSample)
{
    constexpr int mostChannels = 64;
    return channels >= 1 && channels <= mostChannels && bitsPerSample >= 8 && bitsPerSample <= 32
           && bitsPerSample % 8 == 0;
}

/** The first bytes of a chunk, made up to `size` with zeros. */
juce::MemoryBlock startOf (juce::InputStream& file, Bytes chunk, int size)
{
    // The zeros stand in for fields that a short chunk lacks: a WAV format of 16 bytes, asked for
    // as 40, ends in 24 zeros.
    juce::MemoryBlock bytes (static_cast<std::size_t> (size), true);
    file.setPosition (chunk.getStart());
    file.read (bytes.getData(), static_cast<int> (std::min<int64> (size, chunk.getLength())));
    return bytes;
}

/** A WAV file beyond 4 GB gives the size of its samples in a chunk of its own. */
Bytes withLongSize (juce::InputStream& file, Bytes samples)
{
    constexpr int64 dataSizeOffset = 8;

    if (const auto sizes = findChunk (file, "ds64", ByteOrder::little))
    {
        file.setPosition (sizes->getStart() + dataSizeOffset);
        // The clamp turns a negative size into an empty range and cuts an excessive one at the end
        // of the file. The upper limit can't be negative, as findChunk answers only chunks whose
        // header lies within the file.
        return samples.withLength (std::clamp<int64> (file.readInt64(), 0, file.getTotalLength() - samples.getStart()));
    }

    return samples;
}

juce::MemoryBlock wavHeader (const juce::MemoryBlock& format, int64 sampleBytes)
{
    constexpr int sizesChunkBytes = 28;
    // With a format of 40 bytes the header takes 104, and the outer size leaves out the first 8.
    // It must change whenever the length of the format or the fields written below do.
    constexpr int64 restOfHeaderBytes = 96;

    // The long form serves for files of every size.
    juce::MemoryOutputStream header;
    header << "RF64";
    // All bits set tells the reader to take the real size from the ds64 chunk; the same goes for
    // the data chunk below.
    header.writeInt (-1);
    header << "WAVEds64";
    header.writeInt (sizesChunkBytes);
    header.writeInt64 (restOfHeaderBytes + sampleBytes);
    header.writeInt64 (sampleBytes);
    // The 12 bytes left after the two sizes are the sample count and the length of an empty table.
    header.writeRepeatedByte (0, sizesChunkBytes - 2 * sizeof (int64));
    header << "fmt ";
    header.writeInt (static_cast<int> (format.getSize()));
    header << format << "data";
    header.writeInt (-1);
    return header.getMemoryBlock();
}

// The offset and block size that open the sound chunk are written as zeros, so the samples follow
// the header directly, whatever offset the file itself gave.
juce::MemoryBlock aiffHeader (const juce::MemoryBlock& format, int sampleBytes)
{
    constexpr int soundHeaderBytes = 8;
    const auto formatBytes = static_cast<int> (format.getSize());

    juce::MemoryOutputStream header;
    header << "FORM";
    header.writeIntBigEndian (4 + 2 * chunkHeaderBytes + formatBytes + soundHeaderBytes);
    header << "AIFCCOMM";
    header.writeIntBigEndian (formatBytes);
    header << format << "SSND";
    header.writeIntBigEndian (sampleBytes);
    header.writeRepeatedByte (0, soundHeaderBytes);
    return header.getMemoryBlock();
}
} // namespace

std::unique_ptr<juce::InputStream> openWavSoundChunks (const juce::File& wav)
{
    constexpr int formatBytes = 40, channelsOffset = 2, bitsOffset = 14, speakerMaskOffset = 20;
    auto file = wav.createInputStream();

    // Only the kind at offset 8 is tested, so both RIFF and RF64 files pass.
    if (file == nullptr || ! hasTagAt (*file, 8, "WAVE"))
        return nullptr;

    const auto formatChunk = findChunk (*file, "fmt ", ByteOrder::little);
    const auto dataChunk = findChunk (*file, "data", ByteOrder::little);

    if (! formatChunk || ! dataChunk)
        return nullptr;

    auto format = startOf (*file, *formatChunk, formatBytes);
    const auto field = [&] (int offset) { return juce::ByteOrder::littleEndianShort (format.begin() + offset); };

    if (! isReadableLayout (field (channelsOffset), field (bitsOffset)))
        return nullptr;

    // Which loudspeaker each channel is meant for is metadata too.
    std::fill_n (format.begin() + speakerMaskOffset, 4, '\0');

    // The long size has to be settled first, because withUnclaimedSamples looks for a chunk just
    // past the claimed end.
    const auto claimed = hasTagAt (*file, 0, "RF64") ? withLongSize (*file, *dataChunk) : *dataChunk;
    const auto samples = withUnclaimedSamples (*file, claimed);
    return std::make_unique<SplicedStream> (wavHeader (format, samples.getLength()), std::move (file), samples);
}

std::unique_ptr<juce::InputStream> openAiffSoundChunks (const juce::File& aiff)
{
    // The compressed form adds a four-byte compression type to the 18 bytes of the plain one.
    constexpr int plainFormatBytes = 18, compressedFormatBytes = 22, channelsOffset = 0, bitsOffset = 6;
    auto file = aiff.createInputStream();

    if (file == nullptr || ! hasTagAt (*file, 0, "FORM"))
        return nullptr;

    const auto formatChunk = findChunk (*file, "COMM", ByteOrder::big);
    const auto soundChunk = findChunk (*file, "SSND", ByteOrder::big);

    if (! formatChunk || ! soundChunk)
        return nullptr;

    const auto format =
        startOf (*file, *formatChunk, hasTagAt (*file, 8, "AIFC") ? compressedFormatBytes : plainFormatBytes);
    const auto field = [&] (int offset) { return juce::ByteOrder::bigEndianShort (format.begin() + offset); };

    if (! isReadableLayout (field (channelsOffset), field (bitsOffset)))
        return nullptr;

    // The chunk opens with the offset of the first sample and a block size.
    file->setPosition (soundChunk->getStart());
    // The 8 skips those two fields. With contents starting at 54 and an offset of 0, the samples
    // start at 62.
    const auto firstSample = soundChunk->getStart() + 8 + static_cast<juce::uint32> (file->readIntBigEndian());
    // An offset that points past the end of the chunk gives an empty range, not one of negative
    // length.
    const Bytes samples (firstSample, soundChunk->getEnd());

    return std::make_unique<SplicedStream> (aiffHeader (format, static_cast<int> (samples.getLength())),
                                            std::move (file), samples);
}
} // namespace bv
