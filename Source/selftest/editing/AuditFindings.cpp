/*
 * Checks three edits for side effects, each on a chapter of its own built from a ten-second take.
 * The pattern is the same throughout: play or measure a stretch, make the edit, then compare what
 * is played afterwards. The volume and mastering checks share one tone file, which auditFindings()
 * writes first, and the pause check makes a rising tone for itself.
 */
#include "selftest/Groups.h"

#include "operations/Mastering.h"
#include "operations/PauseLength.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// An edit changes what it was asked to and nothing beside it: a volume turn, a pause, and a second press of Master.

namespace bv::selftest
{
namespace
{
constexpr int takeLength = 10 * oneSecond;
constexpr double toneLevel = 0.25;

void volumeEdges (Report& report, const juce::File& tone)
{
    // The gain is raised from 3 s to 6 s, and only the first of these edges is searched, 0.3 s to
    // either side.
    constexpr int boundary = 3 * oneSecond;
    constexpr int reach = samplesIn (0.3);
    constexpr int window = 201; // Just over a period of the tone.

    Chapter chapter;
    appendTake (report, chapter, tone);
    // An answer below zero is raised to 0 dB, so the limit does not fall below the level of the
    // untouched tone.
    const auto askedDb = std::max (chapter.adjustGain (boundary, 6 * oneSecond, 0.5), 0.0);
    const auto audio = played (chapter);

    float loudest = 0.0f;
    int loudestAt = boundary - reach;

    for (int start = boundary - reach; start < boundary + reach; ++start)
    {
        // A window with a full period in it contains the top of the wave wherever it starts, so a
        // higher peak means more gain and not a luckier position.
        if (const auto peak = peakOf (slice (audio, start, window)); peak > loudest)
        {
            loudest = peak;
            loudestAt = start;
        }
    }

    // If adjustGain() answers 0.5, the level asked for is 0.25 times 10 to the power 0.025, about
    // 0.265, and the 0.15 dB of leeway lets the peak reach about 0.269.
    const auto excessDb = gainDb (loudest / (toneLevel * std::pow (10.0, askedDb / 20.0)));
    report.check (excessDb < 0.15,
                  "a volume adjustment does not swell at its edges: {:.2f} dB above the level asked for, {:.3f} s from "
                  "the boundary",
                  excessDb, (loudestAt - boundary) / fixtureRate);
}

/** A tone that rises steadily from 220 Hz. A steady one would match itself when moved by whole notches of the dial. */
Samples glide()
{
    return byTime (takeLength, [] (double t) { return toneLevel * sineAt (220.0 + 7.0 * t, t); });
}

void pauseDownToNothingAndBack (Report& report, const ScratchFolder& scratch)
{
    constexpr int64 pauseStart = 4 * oneSecond;
    constexpr int64 notch = samplesIn (0.1);
    constexpr int notchesDown = 12; // Two more than the pause is long.

    Chapter chapter;
    appendTake (report, chapter, scratch / "glide.wav", glide(), WavEncoding::float32);
    // Taken once, before the first notch. Every resize below starts from this same baseline and is
    // told the current length separately.
    const auto baseline = chapter.extract (pauseStart, pauseStart + oneSecond);
    const auto narration = played (chapter, pauseStart + oneSecond, 2 * oneSecond);

    int64 length = oneSecond;
    juce::String error;

    for (int k = 1; k <= notchesDown; ++k)
    {
        // The ninth notch leaves a tenth of a second and the tenth leaves nothing. The last two
        // ask for zero again, which must do no harm.
        const auto wanted = std::max<int64> (0, oneSecond - k * notch);

        // The length moves only when the resize succeeded, so the next call is told what the
        // chapter really holds.
        if (setGapLength (chapter, scratch.folder, pauseStart, baseline, length, wanted, error))
            length = wanted;
    }

    report.check (length == 0 && chapter.length() == takeLength - oneSecond, "the pause scrolls down to nothing: {}",
                  length);

    const auto regrown = setGapLength (chapter, scratch.folder, pauseStart, baseline, length, notch, error);
    report.check (regrown, "and back up again: {}", yesOr (regrown, error));

    // The pause is now one notch long instead of a second, so the same narration starts at 4.1 s
    // and not at 5 s.
    const auto worst = largestDifference (narration, played (chapter, pauseStart + notch, 2 * oneSecond));
    report.check (worst < 0.02f, "and the narration after the pause is untouched: worst sample off by {:.5f}", worst);
}

void masteringTwice (Report& report, const ScratchFolder& scratch, const juce::File& tone)
{
    Chapter chapter;
    appendTake (report, chapter, tone);

    const auto pressMaster = [&] (const char* pattern)
    {
        juce::String error;
        const auto mastered = masterRawWithin (chapter, scratch / "masters", {}, 0, chapter.length(), error);
        report.check (mastered, pattern, yesOr (mastered, error));
    };

    pressMaster ("a chapter masters: {}");
    report.check (isAllMastered (chapter), "and nothing is left raw afterwards");
    // These two seconds end well before the pickup at 5 s, so the second press has no reason to
    // alter them.
    const auto firstTime = played (chapter, 0, 2 * oneSecond);

    layPickup (report, chapter, scratch / "pickup.wav", sine (oneSecond, 190.0, 0.18), 5 * oneSecond);

    report.check (! isAllMastered (chapter), "a pickup leaves something raw, so Master lights up again");

    pressMaster ("and it masters again: {}");
    report.check (isAllMastered (chapter), "with nothing raw left");

    const auto worst = largestDifference (firstTime, played (chapter, 0, 2 * oneSecond));
    // Exact equality is intended: even a tiny difference would mean that finished audio had been
    // processed again.
    report.check (worst == 0.0f, "and the audio mastered the first time is untouched the second: worst {:.9f}", worst);
}
} // namespace

void auditFindings (Report& report)
{
    const ScratchFolder scratch ("bv-audit");
    const auto tone = scratch / "tone.wav";
    writeTake (report, tone, sine (takeLength, 220.0, toneLevel), WavEncoding::float32);

    volumeEdges (report, tone);
    pauseDownToNothingAndBack (report, scratch);
    masteringTwice (report, scratch, tone);
}
} // namespace bv::selftest
