/*
 * Records a take at the interface's rate, exports it as WAV and MP3, and checks that rate,
 * duration and pitch come out right at 44100 Hz. The WAV is judged by decoding it, the MP3 by its
 * raw frame header and its size. A second chapter, already at 44100 Hz, goes the other way round:
 * it must come through with every sample unchanged. The first chapter's rate has to be set before
 * its take is appended.
 */
#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/Exported.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// An export comes out at 44100 Hz whatever the chapter was recorded at, and nothing else changes on the way.

namespace bv::selftest
{
namespace
{
constexpr double voiceHz = 220.0;
constexpr double takeSeconds = 8.0;
constexpr double headSeconds = 0.5;
constexpr double tailSeconds = 1.0;

/** The head and tail replace the take's own silences, which come to a second or so. */
constexpr double expectedSeconds = headSeconds + takeSeconds + tailSeconds - 1.0;

Samples reading()
{
    Noise noise (99);

    // Each two seconds hold 1.4 s of voice and 0.6 s of pause, with faint noise running through
    // both, so the pauses are never digitally silent.
    const auto sampleAt = [&] (double t)
    { return 0.18 * (std::fmod (t, 2.0) < 1.4 ? harmonicsAt (voiceHz, t) : 0.0) + 0.0003 * noise.nextDouble(); };

    // The rate is passed twice, once to work out the number of samples and once to turn each index
    // into a time. With the two at odds, the voice would have the wrong pitch or length before any
    // export.
    return byTime (samplesIn (takeSeconds, interfaceRate), sampleAt, interfaceRate);
}

/** The rate that the file's first Layer III frame header announces, or 0. No decoder gets a say in it. */
int mp3RateOf (const juce::File& file)
{
    constexpr std::size_t headerSize = 4;
    constexpr int mpeg1Rates[] = { 44100, 48000, 32000, 0 };
    constexpr int divisorOfVersion[] = { 4, 0, 2, 1 }; // MPEG-2.5, reserved, MPEG-2, MPEG-1

    const auto data = bytesOf (file);
    const auto* bytes = static_cast<const juce::uint8*> (data.getData());

    // Anything ahead of the first frame is stepped over byte by byte. The bound is written as a
    // sum because the size is unsigned, and subtracting from the size of a very short file would
    // wrap round.
    for (std::size_t i = 0; i + headerSize < data.getSize(); ++i)
    {
        // A frame starts with eleven set bits: the whole first byte and the top three bits of the
        // second. For the bytes ff fb 90, the layer bits are 01 (Layer III), the version bits are
        // 3 (divisor 1) and the rate index is 0, so the answer is 44100.
        const auto isSync = bytes[i] == 0xff && (bytes[i + 1] & 0xe0) == 0xe0;
        const auto isLayer3 = (bytes[i + 1] & 0x06) == 0x02;
        const auto divisor = divisorOfVersion[(bytes[i + 1] >> 3) & 3];
        const auto rate = mpeg1Rates[(bytes[i + 2] >> 2) & 3];

        // The reserved version and the reserved rate index are 0 in the tables. Refusing them here
        // weeds out chance matches and keeps the division from dividing by zero.
        if (isSync && isLayer3 && divisor != 0 && rate != 0)
            return rate / divisor;
    }

    return 0;
}

constexpr ExportSettings paddedAs (ExportSettings::Format format)
{
    return { .format = format, .head = headSeconds, .tail = tailSeconds };
}

void asWav (Report& report, const Chapter& chapter, const juce::File& target)
{
    const Exported exported (chapter, target, paddedAs (ExportSettings::wav24));

    if (! exported.check (report, "it exports: {}"))
        return;

    const auto reader = openAudioFile (target);

    if (! report.check (reader != nullptr, "and the file reads back"))
        return;

    const auto rate = reader->sampleRate;
    report.check (isWithin (rate, 44100.0, 1.0),
                  "the file ACX receives is 44100 Hz, whatever the interface was doing: {}", rate);
    report.check (isWithin (exported.result.sampleRate, 44100.0, 1.0), "and the ACX check agrees the rate is right");

    // The expected length is 0.5 + 8 + 1 - 1 = 8.5 s. The tolerance is wide because the silence
    // trimmed from the take is only known roughly.
    const auto seconds = static_cast<double> (reader->lengthInSamples) / rate;
    report.check (isWithin (seconds, expectedSeconds, 0.75), "it lasts what it should: {:.2f} s against about {:.2f}",
                  seconds, expectedSeconds);

    const auto samples = samplesOf (*reader);
    // The start is counted at the file's own rate, so it lies 1.2 s in and clear of the
    // half-second head.
    const auto hz = pitchOf (slice (samples, samplesIn (1.2, rate), 60000), 120.0);
    const auto cents = centsAbove (hz, voiceHz);
    // This catches samples that were relabelled instead of converted. Audio at 48000 Hz merely
    // marked as 44100 would sound about 147 cents flat, far outside the 20 allowed.
    report.check (isWithin (cents, 0.0, 20.0),
                  "and it comes out at the pitch it went in at: {:.1f} Hz against {:.1f} Hz ({:.1f} cents)", hz,
                  voiceHz, cents);
}

void asMp3 (Report& report, const Chapter& chapter, const juce::File& target)
{
    const Exported exported (chapter, target, paddedAs (ExportSettings::mp3At192));

    if (! exported.check (report, "the same chapter exports as mp3: {}"))
        return;

    const auto rate = mp3RateOf (target);
    report.check (rate == 44100, "and the mp3's own frame header says 44100 Hz: {}", rate);

    // At a constant 192 kbps, 8.5 s take about 204000 bytes. The limits of 175 and 210 therefore
    // accept a duration between roughly 7.75 and 9.3 s.
    const auto kbps = static_cast<double> (target.getSize()) * 8.0 / expectedSeconds / 1000.0;
    report.check (kbps > 175.0 && kbps < 210.0,
                  "and it is about the length it should be, by its size at 192 kbps: {} kbps", kbps);
}

void alreadyAtTheRate (Report& report, const ScratchFolder& scratch)
{
    Noise noise (7);
    const auto tone =
        byTime (samplesIn (3.0), [&] (double t) { return 0.2 * sineAt (200.0, t) + 0.00025 * noise.nextDouble(); });

    Chapter chapter;
    appendTake (report, chapter, scratch / "flat.wav", tone, WavEncoding::float32);

    const auto target = scratch / "flat-out.wav";
    // Float samples avoid rounding to whole steps, and without a head or tail sample 0 of the file
    // is sample 0 of the chapter. The exact comparison below depends on both.
    const Exported exported (chapter, target, { .format = ExportSettings::wavFloat, .head = 0.0, .tail = 0.0 });

    if (! report.require (exported.written, "the 44.1 chapter exports: " + exported.error))
        return;

    if (const auto written = readBack (report, target))
    {
        const auto worst = largestDifference (*written, played (chapter));
        report.check (worst == 0.0f, "a chapter already at 44.1 goes through bit for bit untouched: worst {:.10f}",
                      worst);
    }
}
} // namespace

void exportFromWrongRate (Report& report)
{
    const ScratchFolder scratch ("bv-rate");
    Chapter chapter;
    // Set before the take is appended; the check after it confirms that appending left the rate as
    // it was.
    chapter.rate = interfaceRate;
    appendTake (report, chapter, scratch / "take.wav", reading(), WavEncoding::float32);
    report.check (isWithin (chapter.rate, interfaceRate, 1.0), "the chapter is at the rate the interface was running");

    asWav (report, chapter, scratch / "acx.wav");
    asMp3 (report, chapter, scratch / "acx.mp3");
    alreadyAtTheRate (report, scratch);
}
} // namespace bv::selftest
