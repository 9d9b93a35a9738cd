/*
 * Rewrites the chapter's edit list. The undoable edits take the lock and call pushUndo before they
 * touch a segment. Changes within a range go through isolate, which splits at both ends so that
 * whole segments can be replaced or altered without affecting their neighbours. A replacement ends
 * with coalesce, while gain and mastering changes leave the splits in place.
 */
#include "chapter/Chapter.h"

namespace bv
{
namespace
{
/** The first segment that begins at or after a position. */
std::vector<Segment>::iterator firstSegmentFrom (std::vector<Segment>& segments, int64 position)
{
    auto segment = segments.begin();

    for (int64 segmentStart = 0; segment != segments.end() && segmentStart < position; ++segment)
        segmentStart += segment->len;

    return segment;
}

/** Splits the chapter at both ends of a range, and answers the segments between. */
auto isolate (Chapter& chapter, int64 from, int64 to)
{
    // Both splits come before either iterator is taken, since an insertion invalidates them. The
    // max below turns a reversed range into an empty one at `from`.
    chapter.splitAt (from);
    chapter.splitAt (to);
    return std::ranges::subrange (firstSegmentFrom (chapter.segments, from),
                                  firstSegmentFrom (chapter.segments, std::max (from, to)));
}
} // namespace

void Chapter::replaceRange (int64 from, int64 to, int take, int64 start, int64 len, bool mastered)
{
    std::vector<Segment> replacement;

    if (take >= 0 && len > 0)
        replacement.push_back ({ take, start, len, mastered });

    const std::scoped_lock hold (lock);
    pushUndo();
    replaceSegments (from, to, replacement);
}

void Chapter::splice (int64 from, int64 to, const std::vector<Segment>& list)
{
    const std::scoped_lock hold (lock);
    pushUndo();
    replaceSegments (from, to, list);
    redoStack.clear();
}

void Chapter::replaceSegments (int64 from, int64 to, const std::vector<Segment>& list)
{
    const auto replaced = isolate (*this, from, std::max (from, to));
    segments.insert (segments.erase (replaced.begin(), replaced.end()), list.begin(), list.end());
    coalesce();
}

void Chapter::truncate (int64 n)
{
    const std::scoped_lock hold (lock);
    pushUndo();
    segments = extract (0, n);
}

double Chapter::adjustGain (int64 from, int64 to, double dB)
{
    const auto lowestGain = juce::Decibels::decibelsToGain (quietestGainDb);
    const auto highestGain = juce::Decibels::decibelsToGain (loudestGainDb);
    const auto factor = juce::Decibels::decibelsToGain (static_cast<float> (dB));

    const std::scoped_lock hold (lock);

    // An empty range returns before an undo step is made, and `changed.back()` below can count on
    // a segment.
    if (std::min (to, length()) <= std::max<int64> (from, 0))
        return 0.0;

    pushUndo();
    const auto changed = isolate (*this, from, to);

    // Each segment is limited on its own: one at -38 dB lowered by 6 dB stops at -40.
    for (auto& segment : changed)
        segment.gain = std::clamp (segment.gain * factor, lowestGain, highestGain);

    return juce::Decibels::gainToDecibels (changed.back().gain);
}

void Chapter::markRangeMastered (int64 from, int64 to)
{
    const std::scoped_lock hold (lock);
    // No undo step is pushed here, so the change is counted directly.
    ++version;

    for (auto& segment : isolate (*this, from, to))
        segment.mastered = true;
}

void Chapter::splitAt (int64 pos)
{
    int64 segmentStart = 0;

    for (auto segment = segments.begin(); segment != segments.end() && segmentStart < pos; ++segment)
    {
        // Splitting 100 samples from take position 500 at 30 leaves 30 from 500 and 70 from 530,
        // with the same gain and flag. An existing boundary fails this test, so nothing is split.
        if (const auto headLength = pos - segmentStart; headLength < segment->len)
        {
            auto tail = *segment;
            tail.start += headLength;
            tail.len -= headLength;
            segment->len = headLength;
            // The insertion may move the whole list, so `segment` is not used again.
            segments.insert (std::next (segment), tail);
            return;
        }

        segmentStart += segment->len;
    }
}

void Chapter::coalesce()
{
    mergeContinuing (segments);
}
} // namespace bv
