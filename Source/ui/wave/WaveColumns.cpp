/*
 * Reduces audio to one summary for each pixel column. addChapter holds the chapter's lock while it
 * walks the segments that overlap the run, and hands each to addSegment, which cuts it at the
 * column borders and reads one bin for each piece. WaveColumn::add then merges the bins, weighted
 * by their sample counts, so a column may span several segments.
 */
#include "ui/wave/WaveColumns.h"

#include "chapter/Chapter.h"
#include "chapter/SegmentWalk.h"
#include "ui/wave/WaveLayout.h"

#include <algorithm>
#include <cmath>

namespace bv
{
void WaveColumn::add (const Bin& bin, int64 numSamples, const Segment& segment) noexcept
{
    const auto gain = segment.gain;

    // The first bin replaces the initial zeros, which would otherwise pull the minimum of
    // all-positive audio down to 0. isEmpty() reads the sample count, so that is raised only
    // afterwards.
    min = isEmpty() ? bin.min * gain : std::min (min, bin.min * gain);
    max = isEmpty() ? bin.max * gain : std::max (max, bin.max * gain);
    // A mean square times its count can be summed: 100 samples at 0.04 and 300 at 0 make 4, and 4
    // / 400 gives an RMS of 0.1.
    sumOfSquares += bin.meanSquare * gain * gain * static_cast<float> (numSamples);
    samples += numSamples;
    masteredSamples += segment.mastered ? numSamples : 0;
}

float WaveColumn::rms() const noexcept
{
    return sumOfSquares > 0.0f ? std::sqrt (sumOfSquares / static_cast<float> (samples)) : 0.0f;
}

WaveColumns::WaveColumns (const WaveViewport& viewportToRead, juce::Range<int> columnsToRead)
    : viewport (viewportToRead),
      columnRange (columnsToRead),
      columns (static_cast<std::size_t> (columnRange.getLength()))
{
}

void WaveColumns::addChapter (const Chapter& chapter)
{
    const std::scoped_lock hold (chapter.lock);

    const auto addPart = [&] (const Segment& part, int64 position)
    {
        if (const auto* take = chapter.takeOf (part); take != nullptr && take->peaks != nullptr)
            addSegment (part, position, *take->peaks);
    };

    forEachPartWithin (chapter.segments, samplesOf (columnRange.getStart()).start,
                       samplesOf (columnRange.getEnd() - 1).end, addPart);
}

void WaveColumns::addSegment (const Segment& segment, int64 position, const Peaks& peaks)
{
    const auto end = position + segment.len;
    const auto first = viewport.pixelOf (position) - WaveLayout::margin;
    const auto last = viewport.pixelOf (end) - WaveLayout::margin;
    // The range's end is exclusive, hence the + 1. The intersection also keeps every index within
    // the columns vector.
    const auto touched = columnRange.getIntersectionWith ({ first, last + 1 });

    for (auto column = touched.getStart(); column < touched.getEnd(); ++column)
    {
        const auto covered = samplesOf (column);
        const SampleRange piece { std::max (covered.start, position), std::min (covered.end, end) };

        // A segment that ends exactly on a column's first sample has nothing in that column.
        if (piece.length() <= 0)
            continue;

        Bin bin;
        // Moves from the timeline to the take: with the segment at 1000 and its start at 5000, a
        // piece at 1200 is read from 5200.
        peaks.read (0, segment.start + piece.start - position, piece.length(), &bin, 1);
        columns[indexOf (column)].add (bin, piece.length(), segment);
    }
}

SampleRange WaveColumns::samplesOf (int column) const noexcept
{
    // Zoomed in past one sample a pixel, several columns show the same sample.
    const auto start = viewport.sampleAt (WaveLayout::margin + column);
    return { start, std::max (viewport.sampleAt (WaveLayout::margin + column + 1), start + 1) };
}
} // namespace bv
