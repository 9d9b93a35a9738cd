/*
 * Checks that a compound operation leaves a single step on a chapter's undo list. One case masters
 * a chapter, lays three raw pickups into it, masters again and undoes once, comparing both the raw
 * runs and the played samples. The other makes a truncation and an insertion inside one gesture
 * and undoes them together.
 */
#include "selftest/Groups.h"

#include "operations/Mastering.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// One press of a button is one undo step, however many edits it makes inside the chapter.

namespace bv::selftest
{
namespace
{
constexpr std::size_t numPickups = 3;

Samples reading()
{
    Noise noise (71);

    return byTime (samplesIn (12.0),
                   [&] (double t)
                   {
                       // Voice for 1.3 s of every 2 s leaves pauses of 0.7 s in which only the
                       // faint noise is heard.
                       const auto voice = std::fmod (t, 2.0) < 1.3 ? harmonicsAt (150.0, t, 4) : 0.0;
                       return 0.2 * voice + 0.001 * noise.nextDouble();
                   });
}

/** Raw stretches of 0.6 s at 2, 5 and 8 s. */
void layPickups (Report& report, Chapter& chapter, const ScratchFolder& scratch)
{
    const auto pickup = sine (samplesIn (0.6), 170.0, 0.2);

    // The last pickup ends at 8.6 s, inside the 12 s reading, and 2.4 s lie between neighbours, so
    // the raw runs can't merge into one.
    for (std::size_t k = 0; k < numPickups; ++k)
        layPickup (report, chapter, scratch / fillIn ("patch{}.wav", { k }), pickup,
                   samplesIn (2.0 + 3.0 * static_cast<double> (k)));
}

void masteringSeveralRuns (Report& report)
{
    const ScratchFolder scratch ("bv-undo");
    Chapter chapter;
    appendTake (report, chapter, scratch / "take.wav", reading(), WavEncoding::float32);

    // Counts afresh at each call, so the same lambda serves before and after a press or an undo.
    const auto rawRuns = [&] { return chapter.rawRunsWithin (0, chapter.length()).size(); };
    const auto pressMaster = [&]
    {
        juce::String error;
        return masterRawWithin (chapter, scratch / "masters", {}, 0, chapter.length(), error);
    };

    report.check (pressMaster(), "a chapter masters");

    // The pickups must follow the first mastering. Laid before it, they would be mastered with the
    // rest and the second press would find nothing raw.
    layPickups (report, chapter, scratch);
    report.check (rawRuns() == numPickups, "three pickups make three raw runs: {}", rawRuns());

    const auto before = played (chapter);
    report.check (pressMaster(), "and Master picks all three up");
    report.check (isAllMastered (chapter), "leaving nothing raw");

    chapter.undo();
    report.check (rawRuns() == numPickups, "one Undo puts all three back, not just the last: {} raw runs", rawRuns());

    // The comparison is with exactly zero because undo brings back the earlier segments, and the
    // same samples must then play. A tolerance could hide a master left in place.
    const auto worst = largestDifference (before, played (chapter));
    report.check (worst == 0.0f, "and the chapter is exactly what it was before the press: {:.9f}", worst);
}

/** The edits of a punch and roll: the press cuts at the cursor, and keeping the take lays it in there. */
void punchAndRoll (Report& report)
{
    Chapter chapter;
    chapter.replaceRange (0, 0, 0, 0, 1000, false);
    report.check (chapter.length() == 1000, "a chapter of one take");

    // Truncating and inserting are each a step of their own outside a gesture. Without the pair of
    // calls, one undo would take back only the insertion and leave 400 samples instead of 1000.
    chapter.beginGesture();
    chapter.truncate (400);
    chapter.replaceRange (400, 400, 1, 0, 250, false);
    chapter.endGesture();
    report.check (chapter.length() == 650, "a roll-in shortens then adds: {}", chapter.length());

    chapter.undo();
    report.check (chapter.length() == 1000, "and ONE undo brings the whole thing back: {}", chapter.length());
    // The length alone could be right with the wrong audio in it, so the segment list is compared
    // as well.
    report.check (shape (chapter) == "[0:0+1000]", "with the tail restored rather than half of it: {}",
                  shape (chapter));
}
} // namespace

void oneUndoPerPress (Report& report)
{
    masteringSeveralRuns (report);
    punchAndRoll (report);
}
} // namespace bv::selftest
