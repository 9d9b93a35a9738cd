/*
 * Runs small edits on a chapter and compares the resulting segment list with one worked out by
 * hand. Each check starts from a fresh hundred-sample chapter, so the cases don't depend on each
 * other or on their order. The lists are compared as text, where [1:0+25] reads as take 1, from
 * its sample 0, for 25 samples. The last group follows which stretches still count as raw after
 * marking and further edits.
 */
#include "selftest/Groups.h"
#include "selftest/fixtures/ChapterProbes.h"

// The edit list's bookkeeping, with no audio behind it: a take is only a number here.

namespace bv::selftest
{
namespace
{
/** A chapter of the first hundred samples of take 0. */
struct FirstTake : Chapter
{
    // Replacing the empty range 0 to 0 is an insertion, here of 100 samples of take 0 from its
    // sample 0. It is an edit like the others, so it is itself on the undo list.
    FirstTake() { replaceRange (0, 0, 0, 0, 100, false); }
};

void checkShape (Report& report, const Chapter& chapter, const juce::String& expected, const char* pattern)
{
    // The actual shape is also passed as the value for {}, so a failure prints the list that was
    // really there.
    report.check (shape (chapter) == expected, pattern, shape (chapter));
}

void inserting (Report& report)
{
    FirstTake chapter;
    report.check (chapter.length() == 100, "a first take makes a chapter of its own length");
    checkShape (report, chapter, "[0:0+100]", "and one segment: {}");

    // Equal ends remove nothing. The cursor at 40 cuts 0+100 into 0+40 and 40+60 with the 25 new
    // samples between, and 40 + 25 + 60 = 125.
    chapter.replaceRange (40, 40, 1, 0, 25, false);
    report.check (chapter.length() == 125, "inserting at a cursor lengthens the chapter");
    checkShape (report, chapter, "[0:0+40][1:0+25][0:40+60]", "and splits the segment around it: {}");
}

void replacing (Report& report)
{
    FirstTake longer;
    // Twenty samples go and 35 come: 100 - 20 + 35 = 115. The tail moves to 75 in the chapter but
    // must still read from sample 60 of its take.
    longer.replaceRange (40, 60, 1, 0, 35, false);
    report.check (longer.length() == 115, "a longer replacement grows the chapter");
    checkShape (report, longer, "[0:0+40][1:0+35][0:60+40]", "the tail keeps its own start: {}");

    FirstTake shorter;
    shorter.replaceRange (40, 60, 1, 0, 5, false);
    report.check (shorter.length() == 85, "a shorter replacement shrinks it");

    FirstTake theLot;
    // This insertion leaves three segments, 30 + 10 + 70 = 110 samples, so the next replacement
    // has to swallow several segments and not just one.
    theLot.replaceRange (30, 30, 1, 0, 10, false);
    theLot.replaceRange (0, theLot.length(), 2, 0, 7, false);
    checkShape (report, theLot, "[2:0+7]", "replacing the lot leaves one segment: {}");
}

void deleting (Report& report)
{
    FirstTake chapter;
    // Take -1 with length 0 lays nothing in place of the range, which makes the replacement a
    // deletion.
    chapter.replaceRange (20, 30, -1, 0, 0, false);
    report.check (chapter.length() == 90, "deleting closes the gap");
    checkShape (report, chapter, "[0:0+20][0:30+70]", "and splits in two: {}");
}

void undoing (Report& report)
{
    FirstTake chapter;
    const auto before = shape (chapter);
    chapter.replaceRange (10, 20, 1, 0, 50, false);
    chapter.undo();
    report.check (shape (chapter) == before, "undo puts the list back exactly");
    report.check (chapter.length() == 100, "and the length with it");
}

void redoing (Report& report)
{
    FirstTake chapter;
    chapter.replaceRange (10, 20, 1, 0, 50, false);
    const auto edited = shape (chapter);
    chapter.undo();
    report.check (canRedo (chapter), "after an undo there is something to redo");

    chapter.redo();
    checkShape (report, chapter, edited, "and redo puts it back: {}");

    chapter.undo();
    // The undo just above leaves something to redo, which this edit must drop: redoing it
    // afterwards would apply to a list it was not made on.
    chapter.replaceRange (0, 0, 2, 0, 5, false);
    report.check (! canRedo (chapter), "a new edit clears what was ahead");
}

void truncating (Report& report)
{
    FirstTake chapter;
    chapter.truncate (60);
    report.check (chapter.length() == 60, "an open take rewinding truncates the chapter");

    // Takes back the truncation alone. The first take is an older step, so the length returns to
    // 100 and not to 0.
    chapter.undo();
    report.check (chapter.length() == 100, "and that is undoable too");
}

void insertingAtTheEnds (Report& report)
{
    FirstTake appended;
    // A position equal to the length is valid and means after the last sample. Neither end may
    // leave an empty segment behind, which the exact shapes below would show.
    appended.replaceRange (100, 100, 1, 0, 30, false);
    report.check (appended.length() == 130, "inserting at the end appends");
    checkShape (report, appended, "[0:0+100][1:0+30]", "in order: {}");

    FirstTake prepended;
    prepended.replaceRange (0, 0, 1, 0, 30, false);
    checkShape (report, prepended, "[1:0+30][0:0+100]", "inserting at the start prepends: {}");
}
} // namespace

void editList (Report& report)
{
    inserting (report);
    replacing (report);
    deleting (report);
    undoing (report);
    redoing (report);
    truncating (report);
    insertingAtTheEnds (report);
}

void rawRuns (Report& report)
{
    using Runs = std::vector<SampleRange>;

    FirstTake chapter;
    chapter.markRangeMastered (0, 100);
    // New audio arrives raw, so the chapter is now mastered from 0 to 100 and raw from 100 to 160.
    // A run's end is exclusive, which is why a selection of 0 to 100 finds nothing.
    chapter.replaceRange (100, 100, 1, 0, 60, false);

    const auto everywhere = chapter.rawRunsWithin (0, chapter.length());
    report.check (everywhere.size() == 1, "a chapter with one raw stretch reports one run");
    report.check (everywhere == Runs { { 100, 160 } }, "and it is exactly the raw part, not the whole selection");
    report.check (chapter.rawRunsWithin (0, 100).empty(), "a selection inside mastered audio has nothing to master");

    const auto straddling = chapter.rawRunsWithin (50, 120);
    report.check (! straddling.empty(), "one straddling the seam does");
    report.check (straddling == Runs { { 100, 120 } }, "and only the raw part of it is offered up");

    // Swaps ten mastered samples for ten raw ones. The length stays 160 and the raw runs become 20
    // to 30 and 100 to 160.
    chapter.replaceRange (20, 30, 2, 0, 10, false);
    report.check (chapter.rawRunsWithin (0, chapter.length()).size() == 2,
                  "two separated raw stretches report as two runs");
}
} // namespace bv::selftest
