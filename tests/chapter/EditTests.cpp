/*
 * Drives a Chapter through edits, undo and gestures, and checks the segments, length and version
 * it is left with. The random test keeps a plain model beside the chapter, one Cell per sample,
 * and compares the two after each edit and again after each undo. The other tests pin single rules
 * on a fresh chapter, where the order of the calls is part of the case.
 */
#include "chapter/Chapter.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
/** What plays at one position of a chapter. */
struct Cell
{
    int take;
    int64 source;
    bool mastered;

    bool operator== (const Cell&) const = default;
};

// Spreads segments out into one cell per sample, so that lists which split the same audio
// differently compare equal: take 0, start 5, len 3 gives sources 5, 6 and 7. Gain is not carried
// over.
std::vector<Cell> cellsOf (const std::vector<Segment>& segments)
{
    std::vector<Cell> cells;

    for (const auto& segment : segments)
        for (int64 i = 0; i < segment.len; ++i)
            cells.push_back ({ segment.take, segment.start + i, segment.mastered });

    return cells;
}
} // namespace

TEST (ChapterEdits, RandomEditsMatchASampleBySampleModelAndAllUndo)
{
    juce::Random random (11);
    Chapter chapter;
    std::vector<std::vector<Cell>> history { {} };

    for (int step = 0; step < 400; ++step)
    {
        auto model = history.back();
        const auto length = static_cast<int> (model.size());
        const auto from = random.nextInt ({ -5, length + 5 });
        const auto to = from + random.nextInt ({ -3, 20 });
        const auto first = std::clamp (from, 0, length);
        // Ranges may run outside the chapter or backwards. With length 10, from 12 and to 9 both
        // end up at 10, so the edit becomes an insertion at the end.
        const auto last = std::clamp (to, first, length);

        auto list = chapter.extract (random.nextInt (length + 1), length / 2 + 10);
        list.resize (std::min<std::size_t> (list.size(), 3));

        if (random.nextBool())
        {
            chapter.splice (from, to, list);
        }
        else
        {
            const Segment laid { random.nextInt ({ -1, 3 }), random.nextInt (50), random.nextInt (40),
                                 random.nextBool() };
            chapter.replaceRange (from, to, laid.take, laid.start, laid.len, laid.mastered);
            list.assign (laid.take < 0 ? 0 : 1, laid);
        }

        const auto inserted = cellsOf (list);
        model.insert (model.erase (model.begin() + first, model.begin() + last), inserted.begin(), inserted.end());
        ASSERT_TRUE (cellsOf (chapter.segments) == model) << "step " << step;
        history.push_back (model);
    }

    // The newest model is the present state, so it is dropped first. From there one undo is
    // expected for each recorded call, even for one that changed no sample.
    for (history.pop_back(); ! history.empty(); history.pop_back())
    {
        chapter.undo();
        ASSERT_TRUE (cellsOf (chapter.segments) == history.back());
    }
}

TEST (ChapterEdits, NeighboursFromOneTakeAreJoinedOnlyWhenNothingTellsThemApart)
{
    const Segment head { .take = 0, .start = 0, .len = 50 };
    const Segment tail { .take = 0, .start = 50, .len = 50 };
    auto mastered = tail, louder = tail;
    mastered.mastered = true;
    louder.gain = 2.0f;

    for (const auto& [next, numSegments] : { std::pair (tail, 1u), { mastered, 2u }, { louder, 2u } })
    {
        Chapter chapter;
        chapter.splice (0, 0, { head, next });
        EXPECT_EQ (chapter.segments.size(), numSegments) << next.mastered << " " << next.gain;
    }
}

TEST (ChapterEdits, EveryChangeMovesTheVersionSoThatItIsSavedDrawnAndHeard)
{
    Chapter chapter;

    // These run in this order on one chapter: redo needs the undo before it, and truncate and
    // abandon need the gesture to be open.
    const std::pair<const char*, std::function<void()>> changes[] {
        { "replace", [&] { chapter.replaceRange (0, 0, 0, 0, 100, false); } },
        { "splice", [&] { chapter.splice (0, 0, chapter.extract (10, 20)); } },
        { "gain", [&] { chapter.adjustGain (0, 50, 3.0); } },
        { "mark", [&] { chapter.markRangeMastered (0, 50); } },
        { "undo", [&] { chapter.undo(); } },
        { "redo", [&] { chapter.redo(); } },
        { "begin a gesture", [&] { chapter.beginGesture(); } },
        { "truncate inside it", [&] { chapter.truncate (60); } },
        { "abandon it", [&] { chapter.abandonGesture(); } },
        { "clear", [&] { chapter.clear(); } }
    };

    for (const auto& [name, change] : changes)
    {
        const int version = chapter.version;
        change();
        EXPECT_NE (chapter.version, version) << name;
    }
}

TEST (ChapterEdits, TheOldestUndoStepGivesWay)
{
    Chapter chapter;

    for (std::size_t i = 0; i <= Chapter::maxUndoSteps; ++i)
        chapter.replaceRange (0, 0, 0, 0, 10, false);

    // This is one undo more than the history holds. The first insertion has lost its step, so its
    // 10 samples stay.
    for (std::size_t i = 0; i <= Chapter::maxUndoSteps; ++i)
        chapter.undo();

    EXPECT_EQ (chapter.length(), 10);
}

TEST (ChapterEdits, GainStopsAtItsLimitsAndAnEmptyRangeIsNoEdit)
{
    Chapter chapter;
    chapter.replaceRange (0, 0, 0, 0, 100, false);
    const int version = chapter.version;

    EXPECT_EQ (chapter.adjustGain (100, 200, 3.0), 0.0);
    EXPECT_EQ (chapter.version, version);
    // The result is the change really applied, in decibels. The two ranges meet at 50 without
    // overlapping, so the second starts from untouched gain.
    EXPECT_NEAR (chapter.adjustGain (-5, 50, -100.0), -40.0, 1.0e-4);
    EXPECT_NEAR (chapter.adjustGain (50, 500, 20.0), 12.0, 1.0e-4);
}

TEST (ChapterEdits, ClearingEndsAGestureSoThatLaterEditsCanBeUndone)
{
    Chapter chapter;
    chapter.beginGesture();
    // If the gesture stayed open here, the next edit would belong to it and have no undo step of
    // its own.
    chapter.clear();
    chapter.replaceRange (0, 0, 0, 0, 100, false);
    chapter.undo();

    EXPECT_EQ (chapter.length(), 0);
}
} // namespace bv::test
