/*
 * Replays visits to the edit bar on a bare chapter: each test builds a fresh TwoTakes, opens a
 * gesture, makes the edits the dials would make, then ends or abandons the gesture. A Look taken
 * before and after is compared to see what changed, and afterUndo() then walks the undo stack to
 * show which step lies on top. Edits made inside a gesture take effect at once, so only
 * endGesture() or abandonGesture() decides whether they stay. No test depends on a chapter left by
 * another.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/ChapterProbes.h"

// The edit bar's dials change the chapter as they turn, so that they can be heard. Yet a visit to the bar is one undo
// step when it is committed, and leaves no trace when it is abandoned. Only the edit list is looked at here.

namespace bv::selftest
{
namespace
{
// The list once the second take has been undone: take 0 from its frame 0, 1000 frames long.
constexpr auto firstTakeAlone = "[0:0+1000]";
constexpr double sameVolumeDb = 0.001;

/** A chapter of two takes, and so of two undo steps. */
struct TwoTakes : Chapter
{
    TwoTakes()
    {
        // Frames 0 to 1000 come from take 0 and 1000 to 1400 from take 1. Each call is made
        // outside a gesture and so becomes a step of its own, which the tests rely on when they
        // undo down to the first take.
        replaceRange (0, 0, 0, 0, 1000, false);
        replaceRange (1000, 1000, 1, 0, 400, false);
    }
};

/** What the checks look at, as it was at one moment. */
struct Look
{
    explicit Look (const Chapter& chapter)
    {
        // One hold of the lock covers every read, so the values belong to the same moment. They
        // are copies, and later edits to the chapter do not alter a Look already taken.
        const std::scoped_lock hold (chapter.lock);
        list = shape (chapter);
        volumeDb = gainDbAt (chapter, 200);
        length = chapter.length();
        undoSteps = chapter.undoStack.size();
        gestureOpen = chapter.gestureOpen;
    }

    juce::String list;
    double volumeDb = 0.0; ///< Under the stretch that turnVolume() changes.
    int64 length = 0;
    std::size_t undoSteps = 0;
    bool gestureOpen = false;
};

// Changes the chapter as well as looking at it, so a second call goes one step further back.
Look afterUndo (Chapter& chapter)
{
    chapter.undo();
    return Look (chapter);
}

void turnVolume (Chapter& chapter, double dB)
{
    chapter.adjustGain (100, 300, dB);
}

/** Volume, Spacing, and the two renders that Noise and Plosive lay in. */
void fourDialEdits (Chapter& chapter)
{
    // The ranges are chosen so that the edits do not hide each other. The volume covers frames 100
    // to 300, and the later edits start at 400 or beyond, so the gain at frame 200 still shows the
    // dial. The splice shortens 400 frames to 250, taking the length from 1400 to 1250; the two
    // renders replace 200 and 100 frames with as many, so the length change comes from the spacing
    // alone.
    turnVolume (chapter, 3.0);
    chapter.splice (1000, 1400, { Segment { .take = 1, .start = 0, .len = 250 } });
    chapter.replaceRange (400, 600, 2, 0, 200, false);
    chapter.replaceRange (700, 800, 3, 0, 100, false);
}

void aVisitClickedAwayFrom (Report& report)
{
    TwoTakes chapter;
    const Look before (chapter);

    chapter.beginGesture();
    fourDialEdits (chapter);
    // Taken while the gesture is still open, which shows that the edits are live before anything
    // is committed.
    const Look turned (chapter);
    report.check (turned.list != before.list,
                  "the dials change the chapter as they are turned, which is what makes them audible");
    report.check (std::abs (turned.volumeDb - before.volumeDb) > 0.5, "the volume among them: {:.2f} dB",
                  turned.volumeDb);

    chapter.abandonGesture();
    const Look after (chapter);
    report.check (after.list == before.list, "clicking away puts the whole list back: {}", after.list);
    report.check (isWithin (after.volumeDb, before.volumeDb, sameVolumeDb),
                  "the volume with it: {:.2f} dB against {:.2f}", after.volumeDb, before.volumeDb);
    report.check (after.length == before.length, "and the spacing: {} frames", after.length);
    report.check (! after.gestureOpen, "with no edit step left open");

    // If the abandoned visit had left a step, this undo would give back the two-take list.
    // Reaching the first take alone proves that the step on top was the second replaceRange() of
    // TwoTakes.
    const auto undone = afterUndo (chapter);
    report.check (undone.list == firstTakeAlone,
                  "and the next undo reaches past the visit to the edit before it, rather than landing on a step that "
                  "does nothing: {}",
                  undone.list);
}

void aVisitApplied (Report& report)
{
    TwoTakes chapter;
    const Look before (chapter);

    chapter.beginGesture();
    fourDialEdits (chapter);
    chapter.endGesture();
    const Look after (chapter);
    report.check (after.list != before.list, "Apply commits what the panel did: {}", after.list);
    report.check (after.undoSteps == before.undoSteps + 1, "and leaves exactly one step behind");

    const auto undone = afterUndo (chapter);
    report.check (undone.list == before.list, "one undo takes all four back together: {}", undone.list);

    // The first undo removed the visit, so the second must remove the second take. Had the visit
    // been stored as several steps, part of it would still show here.
    const auto undoneTwice = afterUndo (chapter);
    report.check (undoneTwice.list == firstTakeAlone,
                  "and the step under it is the one from before the panel, not a half-undone visit: {}",
                  undoneTwice.list);
}

void aVolumeTurnApplied (Report& report)
{
    TwoTakes chapter;
    const Look before (chapter);

    chapter.beginGesture();
    turnVolume (chapter, 3.0);
    chapter.endGesture();
    const Look after (chapter);
    // The difference is signed, so a turn in the wrong direction fails; 2.5 leaves some slack
    // under the 3 dB asked for.
    report.check (after.volumeDb - before.volumeDb > 2.5, "a volume change on its own commits on Apply: {:.2f} dB",
                  after.volumeDb);
}

void aVolumeTurnClickedAwayFrom (Report& report)
{
    TwoTakes chapter;
    const Look before (chapter);

    chapter.beginGesture();
    turnVolume (chapter, 3.0);
    chapter.abandonGesture();
    const Look after (chapter);
    report.check (isWithin (after.volumeDb, before.volumeDb, sameVolumeDb),
                  "and goes back on its own when the panel is clicked away from: {:.2f} dB", after.volumeDb);
    report.check (! after.gestureOpen, "leaving nothing open");
}

void aButtonAfterADial (Report& report)
{
    TwoTakes chapter;
    const Look before (chapter);

    chapter.beginGesture();
    turnVolume (chapter, 3.0);
    // A length of 0 puts nothing in place of frames 0 to 200, so this is a deletion. It overlaps
    // the 100 to 300 that the dial has just turned, which makes the undo restore both the frames
    // and their gain.
    chapter.replaceRange (0, 200, -1, 0, 0, false);
    chapter.endGesture();
    const Look after (chapter);
    report.check (after.list != before.list, "an action button commits: {}", after.list);
    report.check (after.undoSteps == before.undoSteps + 1, "as one step");

    const auto undone = afterUndo (chapter);
    report.check (undone.list == before.list, "and one undo takes the command and the dial back together: {}",
                  undone.list);
    // Compared with 0 dB because a new TwoTakes has had no gain applied.
    report.check (isWithin (undone.volumeDb, 0.0, sameVolumeDb), "the dial among them: {:.2f} dB", undone.volumeDb);
}

void anEditBeforeTheVisit (Report& report)
{
    TwoTakes chapter;
    // Two starting points are needed: this one is what the final undo must return to, while the
    // next Look is what abandoning the visit must return to.
    const Look unedited (chapter);
    // Inserts 120 frames at 500, clear of the stretch whose volume is turned, and adds the one
    // undo step that must survive the abandoned visit.
    chapter.replaceRange (500, 500, 3, 0, 120, false);
    const Look before (chapter);

    chapter.beginGesture();
    turnVolume (chapter, 6.0);
    chapter.abandonGesture();
    const Look after (chapter);
    report.check (after.list == before.list, "the edit before the visit is still there");
    report.check (after.undoSteps == unedited.undoSteps + 1, "and is still the thing undo would take back");

    const auto undone = afterUndo (chapter);
    report.check (undone.list == unedited.list, "which it does: {}", undone.list);
}
} // namespace

void theRightClickPanelIsOneTransaction (Report& report)
{
    aVisitClickedAwayFrom (report);
    aVisitApplied (report);
    aVolumeTurnApplied (report);
    aVolumeTurnClickedAwayFrom (report);
    aButtonAfterADial (report);
    anEditBeforeTheVisit (report);
}
} // namespace bv::selftest
