/*
 * Answers questions about a chapter, keeping the costly answers in PerVersion caches and reading
 * the plain fields under the chapter's lock.
 */
#include "window/ChapterFacts.h"

namespace bv
{
int64 ChapterFacts::length() const
{
    return knownLength.get ([this] { return chapter.length(); });
}

double ChapterFacts::rate() const
{
    const std::scoped_lock hold (chapter.lock);
    return std::max (chapter.rate, 1.0);
}

int ChapterFacts::channels() const
{
    const std::scoped_lock hold (chapter.lock);
    return chapter.channels;
}

bool ChapterFacts::canUndo() const
{
    const std::scoped_lock hold (chapter.lock);
    return ! chapter.undoStack.empty();
}

bool ChapterFacts::canRedo() const
{
    const std::scoped_lock hold (chapter.lock);
    return ! chapter.redoStack.empty();
}

bool ChapterFacts::hasRawAudio (SampleRange range) const
{
    // knownRaw holds the answer for one range only, so a different range must discard it even if
    // the chapter has not changed. The exchange stores the new range in the same step.
    if (std::exchange (knownRawRange, range) != range)
        knownRaw.forget();

    return knownRaw.get ([&] { return ! chapter.rawRunsWithin (range.start, range.end).empty(); });
}
} // namespace bv
