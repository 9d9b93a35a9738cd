/*
 * Checks a peak pyramid's level readings against sines of known amplitude, one fed from memory and
 * one written to a wav and read back. Both draw their whole signal into a single bin through the
 * same helper, and the root of that bin's mean square is the level compared. The second then
 * passes the reader and the pyramid on to a chapter.
 */
#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

namespace bv::selftest
{
namespace
{
Bin oneBinOver (const Peaks& peaks, int64 length)
{
    Bin bin;
    peaks.read (0, 0, length, &bin, 1);
    return bin;
}
} // namespace

void peakPyramid (Report& report)
{
    constexpr int length = samplesIn (1.0);
    const auto tone = sine (length, 440.0, 0.5);
    const auto* channel = tone.data();

    Peaks peaks;
    peaks.reset (1);
    peaks.append (&channel, 1, length);

    const auto bin = oneBinOver (peaks, length);
    // A sine's RMS level is its amplitude over the square root of two, here 0.5 / 1.4142 = 0.3536.
    const auto level = std::sqrt (bin.meanSquare);
    report.check (isWithin (level, 0.3535, 0.01), "the pyramid's mean-square reads a half-scale sine at {:.4f}", level);
    report.check (bin.max > 0.49f && bin.min < -0.49f, "and its peaks at full excursion");
}

void wavReadBack (Report& report)
{
    constexpr int length = samplesIn (2.0);
    const ScratchFolder scratch ("bv-readback");
    const auto file = scratch / "tone.wav";

    auto reader = writeWav (file, sine (length, 220.0, 0.25), WavEncoding::pcm24) ? openAudioFile (file) : nullptr;

    if (! report.check (reader != nullptr, "a written wav reads back"))
        return;

    auto peaks = std::make_unique<Peaks>();
    peaks->buildFrom (*reader);
    report.check (peaks->total == length, "its pyramid covers every sample");

    const auto level = std::sqrt (oneBinOver (*peaks, length).meanSquare);
    report.check (isWithin (level, 0.1767, 0.01), "and reads a quarter-scale sine at {:.4f}", level);

    Chapter chapter;
    // The reader and the pyramid are moved away here, so whatever is asked of them has to come
    // earlier.
    chapter.replaceRange (0, 0, chapter.addTake (file, std::move (reader), std::move (peaks)), 0, length, false);
    report.check (chapter.length() == length, "and opening it makes a chapter of that length");
}
} // namespace bv::selftest
