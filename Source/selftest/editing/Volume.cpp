/*
 * Drives a chapter's gain in steps and measures the outcome in the reported figure and in the
 * samples played. A second group asks for the peak of mastered audio, which is what limits a
 * further lift, and works out the room left under the default ceiling. There the first chapter is
 * marked mastered throughout and the second only in its first half, so raw audio is tried both
 * alone and mixed in.
 */
#include "selftest/Groups.h"

#include "dsp/MasterSettings.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"
#include "window/rules/VolumeCeiling.h"

// The volume wheel: its steps, and how far it may lift audio that the limiter has already been over.

namespace bv::selftest
{
namespace
{
// The level of a 0.5 sample: 20 log10 (0.5) is about -6.02.
constexpr double halfScaleDb = -6.02;

/** Six notches of the wheel over the whole chapter. Answers the gain in dB that the last one reports. */
double nudgeSixTimes (Chapter& chapter, double stepDb)
{
    double reportedDb = 0.0;

    for (int notch = 0; notch < 6; ++notch)
        reportedDb = chapter.adjustGain (0, chapter.length(), stepDb);

    return reportedDb;
}

std::optional<float> masteredPeakFrom (const Chapter& chapter, int64 from = 0)
{
    // The condition is evaluated before either branch, so the peak has been filled in by the time
    // it is wrapped. An empty answer means there is no mastered audio from the given position to
    // the chapter's end.
    float peak = 0.0f;
    return chapter.masteredPeak (from, chapter.length(), peak) ? std::optional (peak) : std::nullopt;
}

void checkPeakOfMasteredAudio (Report& report, Chapter& chapter)
{
    report.check (! masteredPeakFrom (chapter).has_value(),
                  "raw audio reports no mastered peak, so the wheel is not held -- the limiter has not run on it yet "
                  "and the ceiling is not its business");

    // Only sets the mark and runs no limiter, so the samples and their 0.5 peak stay as they were.
    // The raw check above has to come before it.
    chapter.markRangeMastered (0, chapter.length());
    const auto peak = masteredPeakFrom (chapter);
    // Zero stands in for a missing peak, so the remaining checks can run and fail instead of
    // reading an empty optional.
    const auto peakDb = gainDb (peak.value_or (0.0f));
    report.check (peak.has_value(), "once it is mastered there is a peak to respect");
    report.check (isWithin (peakDb, halfScaleDb, 0.1), "and it is the real one: {:.2f} dB", peakDb);

    // The peak has to include the segment's gain: -6.02 + 6 is about -0.02 dB. A peak read from
    // the file alone would still say -6.02.
    chapter.adjustGain (0, chapter.length(), 6.0);
    const auto lifted = masteredPeakFrom (chapter);
    const auto liftedDb = gainDb (lifted.value_or (0.0f));
    report.check (lifted.has_value(), "a lifted clip still reports");
    report.check (isWithin (liftedDb, halfScaleDb + 6.0, 0.15), "with the lift included: {:.2f} dB, not -6.02",
                  liftedDb);
}

void checkRoomOverHalfMasteredAudio (Report& report, Chapter& chapter)
{
    chapter.markRangeMastered (0, chapter.length() / 2);
    const auto peak = masteredPeakFrom (chapter);
    const auto peakDb = gainDb (peak.value_or (0.0f));
    report.check (peak.has_value(), "a range half mastered and half not still reports a peak");
    report.check (isWithin (peakDb, halfScaleDb, 0.1), "measured from the mastered half: {:.2f} dB", peakDb);
    // Of 8192 samples the first 4096 are mastered, and this range starts at 6144.
    report.check (! masteredPeakFrom (chapter, chapter.length() * 3 / 4).has_value(),
                  "and a range entirely inside the raw half reports nothing, so the wheel stays free there");

    const auto ceilingDb = MasterSettings().ceiling;
    const auto roomDb = headroomDb (peak.value_or (0.0f), ceilingDb);
    // The bounds depend on the default ceiling. With a peak of -6.02 dB they hold for a ceiling
    // between about -4.02 and -3.02 dB, so a change to that default may need a change here.
    report.check (roomDb > 2.0 && roomDb < 3.0, "from -6.02 dB to the {:.1f} dB ceiling is {:.2f} dB of room",
                  ceilingDb, roomDb);
    report.check (roomDb > 0.0, "which is a lift the wheel should allow, not refuse");
}
} // namespace

void segmentGain (Report& report)
{
    constexpr float level = 0.5f;
    constexpr int middle = samplesIn (0.5);

    const ScratchFolder scratch ("bv-gain");
    Chapter chapter;
    // Plays the chapter anew at each call, so it hears the gain of that moment. The sample is
    // taken 32 into a block of 64, away from the block's edges.
    const auto sampleHeard = [&] { return played (chapter, middle, 64)[32]; };

    if (! appendTake (report, chapter, scratch / "flat.wav", constant (samplesIn (1.0), level), WavEncoding::float32))
        return;

    report.check (isWithin (gainDbAt (chapter, 0), 0.0, 1.0e-6), "a fresh segment sits at 0 dB");

    const auto reportedDb = nudgeSixTimes (chapter, 0.5);
    // Dividing by the level written to the file leaves only the gain: 3 dB turns 0.5 into about
    // 0.706, a ratio of 1.41.
    const auto heardDb = gainDb (sampleHeard() / level);
    report.check (isWithin (reportedDb, 3.0, 1.0e-4), "six half-decibel nudges add up to {:.3f} dB", reportedDb);
    report.check (isWithin (gainDbAt (chapter, middle), 3.0, 1.0e-4), "and the segment reports it");
    report.check (isWithin (heardDb, 3.0, 0.02), "and the audio really is {:.2f} dB louder", heardDb);

    nudgeSixTimes (chapter, -0.5);
    report.check (isWithin (sampleHeard(), level, 1.0e-5),
                  "and scrolling back down returns it exactly to where it was");
}

void volumeWheelCeiling (Report& report)
{
    const ScratchFolder scratch ("bv-ceiling");
    const auto file = scratch / "half.wav";
    // A spike every 64 samples puts the same 0.5 peak in both halves of the chapter, over a bed of
    // 0.1.
    const auto halfScaleSpikes = bySample (8192, [] (int i) { return i % 64 == 0 ? 0.5f : 0.1f; });
    Chapter mastered, halfMastered;

    // The order matters: the first call writes the file and the second, given no samples, uses
    // that same file. If the first fails, the second is not tried.
    if (! appendTake (report, mastered, file, halfScaleSpikes, WavEncoding::pcm24, Pyramid::built)
        || ! appendTake (report, halfMastered, file, Pyramid::built))
        return;

    checkPeakOfMasteredAudio (report, mastered);
    checkRoomOverHalfMasteredAudio (report, halfMastered);
}
} // namespace bv::selftest
