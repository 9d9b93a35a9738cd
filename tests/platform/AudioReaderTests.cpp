/*
 * Checks that audio files open by their content and give the right samples, even when they are cut
 * short or their header is wrong. The fixture writes two channels of noise as a 24-bit WAV. The
 * tests have that source encoded by ffmpeg, overwrite some of its bytes or cut off its end, and
 * compare what the readers return with the source. The expected lengths follow from its 100,001
 * samples at 6 bytes a frame.
 */
#include "platform/AudioReaders.h"

#include "support/OtherPrograms.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bv::test
{
namespace
{
struct AudioReaders : testing::Test
{
    /** The source, as another program encodes it. */
    juce::File encoded (const juce::String& name, const juce::String& options) const
    {
        return encodeWithFfmpeg (source, options, scratch / name);
    }

    // The bytes go over those at `offset`, so the file keeps its length and what follows keeps its
    // place. Each call writes the same patched.wav, so a result must be read before the next call.
    juce::File patched (std::size_t offset, std::string_view bytes) const
    {
        auto contents = bytesOf (source);
        contents.copyFrom (bytes.data(), static_cast<int> (offset), bytes.size());
        const auto file = scratch / "patched.wav";
        file.replaceWithData (contents.getData(), contents.getSize());
        return file;
    }

    const ScratchFolder scratch;
    const Audio audio = noise (100'001, 0.4f, 7, 2);
    const juce::File source = writeWav (scratch / "source.wav", audio, 44100.0, WavEncoding::pcm24);
};
} // namespace

TEST_F (AudioReaders, LosslessFormatsAreReadByContentWhateverTheirName)
{
    const auto expected = readAudio (source);
    // A 24-bit step is 2^-23, about 1.2e-7, so storing the noise stays well within 1e-6. The
    // formats below must match to 1e-7, which is less than one such step.
    ASSERT_LT (largestDifference (expected, audio), 1.0e-6f);

    for (const auto* options : { "-f wav -c:a pcm_s24le -write_bext 1", "-f wav -c:a pcm_f32le -rf64 always",
                                 "-f aiff -c:a pcm_s24be", "-f aiff -c:a pcm_f32be", "-f flac" })
        EXPECT_LT (largestDifference (readAudio (encoded ("misnamed.mp3", options)), expected), 1.0e-7f) << options;
}

TEST_F (AudioReaders, CompressedLengthsAndSeeksAreExact)
{
    // An MP3 frame holds 1152 samples, and 100,001 lies between 86 and 87 frames, so the exact
    // length shows that the encoder's padding is left out. `-ac 1` makes a mono file, which is why
    // the channels are counted from `whole`.
    for (const auto* options : { "-b:a 192k", "-q:a 7", "-q:a 4 -ac 1", "-f flac" })
    {
        const auto file = encoded ("encoded.MP3", options);
        const auto whole = readAudio (file);
        ASSERT_EQ (whole.getNumSamples(), audio.getNumSamples()) << options;

        const auto reader = openAudioFile (file);
        juce::Random random (3);
        Audio part (whole.getNumChannels(), 500), expected (part);

        for (int i = 0; i < 50; ++i)
        {
            // One reader serves all the jumps, forward and back, so what it keeps from one must
            // not spoil the next.
            const auto start = random.nextInt (whole.getNumSamples() - 500);
            readSamples (*reader, part, 0, 500, start);

            for (int channel = 0; channel < whole.getNumChannels(); ++channel)
                expected.copyFrom (channel, 0, whole, channel, start, 500);

            ASSERT_LT (largestDifference (part, expected), 1.0e-6f) << options << " at " << start;
        }
    }
}

TEST_F (AudioReaders, ATruncatedFileIsAsLongAsWhatItHolds)
{
    // Both files are made before the loop starts, so the AIFF is encoded from the source while
    // that is still whole.
    for (const auto& file : { encoded ("cut.aiff", "-c:a pcm_s24be"), source })
    {
        constexpr int lostSamples = 1000, bytesPerFrame = 6;
        std::filesystem::resize_file (file.getFullPathName().toStdString(),
                                      static_cast<std::uintmax_t> (file.getSize() - lostSamples * bytesPerFrame));
        EXPECT_EQ (readAudio (file).getNumSamples(), audio.getNumSamples() - lostSamples);
    }
}

TEST_F (AudioReaders, ARecordingCutOffBeforeItsHeaderWasCompletedIsReadToItsLastWholeSample)
{
    const auto bytes = bytesOf (source);
    const std::string_view contents (static_cast<const char*> (bytes.getData()), bytes.getSize());
    const auto dataSizeAt = contents.find ("data") + 4;
    const auto wholeSize = bytes.getSize() - dataSizeAt - 4;
    const auto claim = [&] (std::uint32_t size)
    {
        const auto little = juce::ByteOrder::swapIfBigEndian (size);
        return std::string (reinterpret_cast<const char*> (&little), 4);
    };

    // A crash leaves the header as it was last written: with no samples at first, then with those of the last update.
    for (const auto size : { std::uint32_t { 0 }, static_cast<std::uint32_t> (wholeSize / 2) })
        EXPECT_EQ (largestDifference (readAudio (patched (dataSizeAt, claim (size))), readAudio (source)), 0.0f)
            << size;

    // With less than a frame beyond the last, the length is in whole frames.
    auto cut = bytes;
    // The 600,006 bytes of samples become 600,004, which is 100,000 frames and 4 bytes over.
    cut.setSize (bytes.getSize() - 2);
    cut.copyFrom (claim (0).data(), static_cast<int> (dataSizeAt), 4);
    const auto cutFile = scratch / "cut.wav";
    ASSERT_TRUE (cutFile.replaceWithData (cut.getData(), cut.getSize()));
    EXPECT_EQ (readAudio (cutFile).getNumSamples(), audio.getNumSamples() - 1);

    // A chunk that follows the samples is no part of them.
    auto tagged = bytes;
    // The length is given because the text holds zero bytes. The header's data size is true here,
    // so reading on to the end of the file would add 12 bytes, or two false frames.
    tagged.append ("LIST\4\0\0\0INFO", 12);
    const auto taggedFile = scratch / "tagged.wav";
    ASSERT_TRUE (taggedFile.replaceWithData (tagged.getData(), tagged.getSize()));
    EXPECT_EQ (largestDifference (readAudio (taggedFile), readAudio (source)), 0.0f);
}

TEST_F (AudioReaders, ATruncatedFlacFileKeepsItsWholeFrames)
{
    const auto file = encoded ("cut.flac", "-frame_size 4096");
    std::filesystem::resize_file (file.getFullPathName().toStdString(),
                                  static_cast<std::uintmax_t> (file.getSize() - 100));

    auto expected = readAudio (source);
    // 24 whole frames make 98,304 samples; the last frame, with 1697, has lost its end and is
    // dropped entirely.
    expected.setSize (2, audio.getNumSamples() / 4096 * 4096, true);
    EXPECT_EQ (largestDifference (readAudio (file), expected), 0.0f);
}

TEST_F (AudioReaders, AbsurdHeadersAreRefused)
{
    using namespace std::string_view_literals;
    constexpr std::size_t channels = 82, rate = 84, bits = 94;

    // The `sv` literals keep their zero bytes. In little-endian order these are 0 and 32,767
    // channels, rates of 1 and 2,147,483,647, then 0 and 12 bits; the last entry spoils the start
    // of the file.
    for (const auto& [offset, bytes] : { std::pair (channels, "\0\0"sv),
                                         { channels, "\xff\x7f"sv },
                                         { rate, "\1\0\0\0"sv },
                                         { rate, "\xff\xff\xff\x7f"sv },
                                         { bits, "\0\0"sv },
                                         { bits, "\x0c\0"sv },
                                         { 0, "text"sv } })
        EXPECT_EQ (openAudioFile (patched (offset, bytes)), nullptr) << offset;

    EXPECT_EQ (openAudioFile (scratch / "missing.wav"), nullptr);
    EXPECT_EQ (openAudioFile (scratch.folder), nullptr);
}

TEST_F (AudioReaders, DamagedMetadataIsNeverParsed)
{
    // The padding chunk becomes a list of labels whose first entry runs past the end of the file.
    using namespace std::string_view_literals;
    // The list's size of 0x34, or 52, ends it at 12 + 8 + 52 = 72, where the format chunk starts,
    // so the samples can still be found by stepping over it.
    EXPECT_EQ (readAudio (patched (12, "LIST\x34\0\0\0adtllabl\xf0\xff\xff\x7f"sv)).getNumSamples(),
               audio.getNumSamples());
}

TEST (AudioExtensions, CaseDoesNotMatter)
{
    for (const auto* name : { "/a.wav", "/a.WAV", "/a.aif", "/a.Aiff", "/a.flac", "/a.mp3" })
        EXPECT_TRUE (hasAudioExtension (juce::File (name))) << name;

    // The last extension counts, and a name without a dot has none.
    for (const auto* name : { "/a.ogg", "/wav", "/a.wav.txt" })
        EXPECT_FALSE (hasAudioExtension (juce::File (name))) << name;
}
} // namespace bv::test
