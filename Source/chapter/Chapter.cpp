/*
 * Holds the chapter's takes and answers questions about its edit list. Segments name takes by
 * index, so takes are only appended here until a clear drops takes, segments and undo steps
 * together. Range queries walk the list through forEachPartWithin and gather the parts it hands
 * over. Most queries take the lock themselves, while takeOf, holding and rawBehind rely on the
 * caller having it; the mutex is recursive, so one locking method may call another.
 */
#include "chapter/Chapter.h"

#include "chapter/SegmentWalk.h"

#include <algorithm>
#include <optional>

namespace bv
{
void Chapter::clear()
{
    const std::scoped_lock hold (lock);
    takes.clear();
    segments.clear();
    undoStack.clear();
    redoStack.clear();

    // The gesture's undo step has just gone; left open, it would keep every later edit from making one.
    gestureOpen = false;
    ++version;
}

int Chapter::addTake (const juce::File& file, std::unique_ptr<juce::AudioFormatReader> reader,
                      std::unique_ptr<Peaks> peaks)
{
    const auto lengthOfPeaks = peaks != nullptr ? peaks->total.load() : 0;
    // Worked out before the reader is moved into the take. With no reader the peaks' total at this
    // moment stands in, and with neither the length is 0.
    const auto takeLength = reader != nullptr ? reader->lengthInSamples : lengthOfPeaks;

    const std::scoped_lock hold (lock);
    takes.push_back (std::make_unique<Take> (Take { file, std::move (reader), std::move (peaks), takeLength }));
    return static_cast<int> (takes.size()) - 1;
}

int64 Chapter::length() const
{
    const std::scoped_lock hold (lock);
    return totalLength (segments);
}

bool Chapter::hasTakes() const
{
    const std::scoped_lock hold (lock);
    return ! takes.empty();
}

juce::Array<juce::File> Chapter::takeFiles() const
{
    const std::scoped_lock hold (lock);
    juce::Array<juce::File> files;

    for (const auto& take : takes)
        files.add (take->file);

    return files;
}

const Take* Chapter::takeOf (const Segment& segment) const noexcept
{
    // A negative index means silence, and one past the last take is answered the same way: with
    // two takes, only 0 and 1 find one.
    const auto exists = segment.take >= 0 && segment.take < std::ssize (takes);
    return exists ? takes[static_cast<std::size_t> (segment.take)].get() : nullptr;
}

Chapter::Holding Chapter::holding (const Segment& segment, int64 offset, int64 count) const noexcept
{
    const auto* take = takeOf (segment);
    const auto first = segment.start + offset;

    if (take == nullptr || take->reader == nullptr || first < 0 || first + count > take->length)
        return Holding::nothing;

    if (! segment.mastered)
        return Holding::raw;

    // Where a master records that it holds another master, that is a copy of it as it played.
    if (const auto raw = rawBehind (segment, offset, count))
        return std::ranges::any_of (*raw, &Segment::mastered) ? Holding::kept : Holding::mastered;

    // Without a record, only the distance from the take's ends can tell. At 44100 Hz the margin is
    // 2646 samples, so a stretch from 2645 is kept, and one from 2646 is the master's own if it
    // also ends clear of the last 2646.
    const auto kept = std::llround (keptAroundSeconds * rate);
    return first < kept || first + count > take->length - kept ? Holding::kept : Holding::mastered;
}

std::optional<std::vector<Segment>> Chapter::rawBehind (const Segment& segment, int64 offset, int64 count) const
{
    const auto* take = takeOf (segment);
    const auto first = segment.start + offset;

    if (take == nullptr || take->mastersOf.empty() || first < 0 || first + count > take->length)
        return std::nullopt;

    std::vector<Segment> parts;
    // The record begins at the take's first sample, so a position in the take is also one in the
    // record.
    forEachPartWithin (take->mastersOf, first, first + count,
                       [&] (const Segment& part, int64) { parts.push_back (part); });
    return parts;
}

std::vector<Segment> Chapter::snapshot() const
{
    const std::scoped_lock hold (lock);
    return segments;
}

std::vector<Segment> Chapter::extract (int64 from, int64 to) const
{
    const std::scoped_lock hold (lock);
    std::vector<Segment> parts;
    forEachPartWithin (segments, from, to, [&] (const Segment& part, int64) { parts.push_back (part); });
    return parts;
}

std::vector<SampleRange> Chapter::rawRunsWithin (int64 from, int64 to) const
{
    std::vector<SampleRange> runs;

    const auto addIfRaw = [&] (const Segment& part, int64 position)
    {
        if (part.mastered)
            return;

        // A new run starts empty and the part's length is added below. Raw parts of 100 samples at
        // 0 and 50 at 100 give one run, 0 to 150; a mastered part between two raw ones separates
        // their runs.
        if (runs.empty() || runs.back().end != position)
            runs.push_back ({ position, position });

        runs.back().end += part.len;
    };

    const std::scoped_lock hold (lock);
    forEachPartWithin (segments, from, to, addIfRaw);
    return runs;
}

bool Chapter::masteredPeak (int64 from, int64 to, float& peak) const
{
    const std::scoped_lock hold (lock);
    std::optional<float> largest;

    for (const auto& part : extract (from, to))
    {
        const auto* take = takeOf (part);

        // The peaks describe the take's own samples, so the segment's gain is applied here. Parts
        // without usable peaks are passed over.
        if (part.mastered && take != nullptr && take->peaks != nullptr && take->peaks->channels > 0)
            largest = std::max (largest.value_or (0.0f), take->peaks->peakWithin (part.start, part.len) * part.gain);
    }

    peak = largest.value_or (peak);
    return largest.has_value();
}
} // namespace bv
