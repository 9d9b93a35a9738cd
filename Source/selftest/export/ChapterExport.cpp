/*
 * Exports made-up chapters and inspects the files that come out. The WAV cases read the audio back
 * and measure the silence around the speech, or the level of the ending when there was no pause to
 * take room tone from. The MP3 case looks at the first bytes and the file size instead of
 * decoding. Each case stops early if its take or export fails, since later checks would have
 * nothing to measure.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/Exported.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

#include <algorithm>

namespace bv::selftest
{
namespace
{
constexpr ExportSettings paddedWav { .format = ExportSettings::wavFloat, .head = 0.75, .tail = 3.5 };
// No padding is asked for, so the file lasts about as long as the take and its bitrate can be
// worked out from the take's length.
constexpr ExportSettings bareMp3 { .format = ExportSettings::mp3At320, .head = 0.0, .tail = 0.0 };

/** A faint room, in which three phrases of 1.3 s are spoken, one every two seconds. */
Samples threePhrases (double firstPhraseSeconds, double totalSeconds)
{
    Noise noise (7);

    const auto sampleAt = [&] (int i)
    {
        const auto room = noise.nextFloat() * 0.0008f;
        const auto t = (i - samplesIn (firstPhraseSeconds)) / fixtureRate;
        // Phrases start at 0, 2 and 4 s, and the limit of 6 s stops a fourth. The test for a
        // negative time is needed because fmod keeps the sign, and a negative remainder would
        // count as speech.
        const auto speaking = t >= 0.0 && t < 6.0 && std::fmod (t, 2.0) < 1.3;
        // The 3 Hz swell moves between 0 and 1, so speech varies in level as syllables do.
        return room + (speaking ? noise.nextFloat() * (0.5 + 0.5 * sineAt (3.0, t)) * 0.22 : 0.0);
    };

    return bySample (samplesIn (totalSeconds), sampleAt);
}

struct HeadAndTail
{
    double headSeconds = 0.0, tailSeconds = 0.0;
};

HeadAndTail silenceAroundSpeech (SampleView audio)
{
    constexpr int blockLength = samplesIn (0.05);
    // The room's amplitude of 0.0008 is about -62 dB, well below this threshold, so only blocks
    // with speech in them pass.
    const auto isSpeech = [] (float levelDb) { return levelDb > -45.0f; };
    const auto levels = blockLevelsDb (audio, blockLength);

    // With no speech the searches below would run off both ends and give a start after the end.
    // The zeros returned instead miss the head and tail asked for, so the checks fail plainly.
    if (std::ranges::none_of (levels, isSpeech))
        return {};

    const auto start = (std::ranges::find_if (levels, isSpeech) - levels.begin()) * blockLength;
    // Counting back from rend gives the index just past the last speech block. If block 79 of 100
    // is the last, the result is 80 blocks, or 4 s. Both ends are therefore only as fine as one 50
    // ms block.
    const auto end = (levels.rend() - std::find_if (levels.rbegin(), levels.rend(), isSpeech)) * blockLength;
    return { static_cast<double> (start) / fixtureRate, static_cast<double> (std::ssize (audio) - end) / fixtureRate };
}

void checkHeadAndTailOf (Report& report, SampleView take, const char* exportsPattern)
{
    const ScratchFolder scratch ("bv-pad");
    const auto file = scratch / "out.wav";
    Chapter chapter;

    // The export runs only once the take is in, and the file is read back only if the export was
    // written.
    if (! appendTake (report, chapter, scratch / "padded.wav", take, WavEncoding::float32)
        || ! Exported (chapter, file, paddedWav).check (report, exportsPattern))
        return;

    if (const auto exported = readBack (report, file))
    {
        const auto [head, tail] = silenceAroundSpeech (*exported);
        report.check (isWithin (head, paddedWav.head, 0.2), "  head came out at {:.2f} s against the {:.2f} asked for",
                      head, paddedWav.head);
        report.check (isWithin (tail, paddedWav.tail, 0.3), "  tail came out at {:.2f} s against the {:.2f} asked for",
                      tail, paddedWav.tail);
    }
}

juce::String howItBegins (const juce::File& mp3)
{
    // Starts as zeros, so a file that can't be opened or is too short matches neither beginning.
    std::array<juce::uint8, 3> bytes {};

    if (const auto stream = mp3.createInputStream())
        stream->read (bytes.data(), bytes.size());

    if (bytes == decltype (bytes) { 'I', 'D', '3' })
        return "ID3 tag";

    // An MPEG frame opens with eleven set bits: all of the first byte and the top three of the
    // second, hence 0xe0 or more.
    return bytes[0] == 0xff && bytes[1] >= 0xe0 ? "frame sync" : "neither";
}

void checkMp3In (Report& report, const ScratchFolder& scratch)
{
    constexpr double seconds = 4.0;
    const auto file = scratch / "tone.mp3";
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "tone.wav", sine (samplesIn (seconds), 1000.0, 0.25),
                      WavEncoding::pcm24)
        || ! Exported (chapter, file, bareMp3).check (report, "an mp3 exports with the built-in encoder: {}"))
        return;

    const auto bytes = file.getSize();
    const auto beginning = howItBegins (file);
    // Bytes to kilobits per second: 160,000 bytes over 4 s make 320. The bounds below leave some
    // slack for a tag and for frames that overrun the tone.
    const auto kbps = static_cast<double> (bytes) * 8.0 / seconds / 1000.0;
    report.check (file.existsAsFile() && bytes > 1000, "and the file has something in it ({} KB)", bytes / 1024);
    report.check (beginning != "neither", "and it begins like an mp3 ({})", beginning);
    report.check (kbps > 300.0 && kbps < 340.0, "and it came out at {} kbps, against the 320 that was asked for", kbps);
}
} // namespace

void exportedHeadAndTail (Report& report)
{
    // The last phrase ends 5.3 s after the first begins. Here that leaves 0.1 s before speech and
    // 0.9 s after, so both ends must be lengthened. The next take has 2.5 s and 6.7 s, so both
    // must be cut.
    checkHeadAndTailOf (report, threePhrases (0.1, 6.3), "a chapter with too little exports: {}");
    checkHeadAndTailOf (report, threePhrases (2.5, 14.5), "a chapter with too much room tone exports: {}");
}

void denseExport (Report& report)
{
    Noise noise (11);
    // Loud from the first sample to the last, so there is no quiet stretch to build padding from.
    const auto unbroken = bySample (samplesIn (8.0), [&] (int) { return noise.nextFloat() * 0.2f; });

    const ScratchFolder scratch ("bv-dense");
    const auto file = scratch / "dense_out.wav";
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "dense.wav", unbroken, WavEncoding::float32)
        || ! Exported (chapter, file, paddedWav).check (report, "a chapter with no pauses in it still exports: {}"))
        return;

    if (const auto exported = readBack (report, file))
    {
        // Two seconds fit inside the 3.5 s tail asked for, so the slice should hold padding and
        // none of the noise.
        constexpr int ending = samplesIn (2.0);
        const auto endingDb = rmsDb (slice (*exported, std::ssize (*exported) - ending, ending));
        report.check (! exported->empty() && endingDb < -60.0,
                      "and the tail it wrote is silence rather than speech ({:.1f} dB)", endingDb);
    }
}

void mp3Export (Report& report)
{
    ScratchFolder scratch ("bv-mp3");
    checkMp3In (report, scratch);

    // Any non-empty BV_KEEP keeps the folder, so the MP3 can be listened to afterwards. Calling
    // keep is also why the folder isn't const here.
    if (juce::SystemStats::getEnvironmentVariable ("BV_KEEP", {}).isNotEmpty())
    {
        scratch.keep();
        report.print ("kept: " + scratch.folder.getFullPathName());
    }
}
} // namespace bv::selftest
