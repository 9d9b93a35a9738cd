/*
 * Repairs two separate stretches of a synthetic take in which a low thump and a higher voice sound
 * together. The first stretch is treated in full, and the level of each tone is measured before
 * and after to show that the thump falls while the voice stays. The second is treated by half and
 * checked only for length and remaining audio. Both work on the same chapter, one after the other.
 */
#include "selftest/Groups.h"

#include "operations/Repairs.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

namespace bv::selftest
{
namespace
{
constexpr double thumpHz = 40.0, voiceHz = 700.0;
constexpr int takeLength = samplesIn (2.0);

bool checkRepairRuns (Report& report, Chapter& chapter, const juce::File& folder, SampleRange range, double amount,
                      const char* pattern)
{
    juce::String error;
    const auto repaired = deplosiveRange (chapter, folder, range.start, range.end, amount, error);
    return report.check (repaired, pattern, yesOr (repaired, error));
}

void repairingInFull (Report& report, Chapter& chapter, const juce::File& folder)
{
    // Both tones fit a whole number of cycles into this stretch, so neither leaks into the other's measurement.
    constexpr SampleRange stretch { samplesIn (0.5), samplesIn (1.0) };
    // Plays the chapter afresh on every call, so the same lambda measures before and after the
    // repair.
    const auto amplitude = [&] (double hz)
    { return amplitudeAt (played (chapter, stretch.start, stretch.length()), hz); };

    const auto thumpBefore = amplitude (thumpHz), voiceBefore = amplitude (voiceHz);
    // Both tones must be present first, or the ratios below would prove nothing.
    report.check (thumpBefore > 0.2 && voiceBefore > 0.2,
                  "the test signal has a thump and a voice in it ({:.2f} / {:.2f})", thumpBefore, voiceBefore);

    if (! checkRepairRuns (report, chapter, folder, stretch, 1.0, "de-plosive runs: {}"))
        return;

    const auto thump = amplitude (thumpHz), voice = amplitude (voiceHz);
    // From the 0.35 the thump is made with, it has to fall below about 0.12, while a voice of 0.3
    // has to stay above 0.24.
    report.check (thump < 0.35 * thumpBefore, "the thump is cut from {:.3f} to {:.3f}", thumpBefore, thump);
    report.check (voice > 0.8 * voiceBefore, "and the voice survives it ({:.3f} to {:.3f})", voiceBefore, voice);
    report.check (chapter.length() == takeLength, "and the chapter is the length it was ({})", chapter.length());
}

void repairingByHalf (Report& report, Chapter& chapter, const juce::File& folder)
{
    // Starts a quarter of a second after the first stretch ends, so it holds audio that was not
    // asked to be repaired before.
    constexpr SampleRange stretch { samplesIn (1.25), samplesIn (1.75) };
    checkRepairRuns (report, chapter, folder, stretch, 0.5, "a second stretch treats too: {}");
    report.check (chapter.length() == takeLength, "and the chapter is STILL the length it was ({})", chapter.length());

    // Measured 4096 samples in, away from the edge of the repair.
    const auto level = rms (played (chapter, stretch.start + 4096, 512));
    report.check (level > 0.05, "and there is still audio in it ({:.3f})", level);
}
} // namespace

void deplosive (Report& report)
{
    const ScratchFolder scratch ("bv-plosive");
    // The peaks add up to at most 0.65, which stays below full scale.
    const auto pop =
        byTime (takeLength, [] (double t) { return 0.35 * sineAt (thumpHz, t) + 0.3 * sineAt (voiceHz, t); });
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "pop.wav", pop, WavEncoding::float32))
        return;

    repairingInFull (report, chapter, scratch.folder);
    repairingByHalf (report, chapter, scratch.folder);
}
} // namespace bv::selftest
