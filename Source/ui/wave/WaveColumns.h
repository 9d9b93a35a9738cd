#pragma once

#include "ui/wave/WaveViewport.h"

#include <vector>

namespace bv
{
class Chapter;
class Peaks;
struct Bin;

/** What one pixel column shows: all the audio that falls in it, however many segments that takes, after their gain. */
struct WaveColumn
{
    float min = 0.0f;
    float max = 0.0f;
    float sumOfSquares = 0.0f;
    int64 samples = 0;
    int64 masteredSamples = 0;

    void add (const Bin&, int64 numSamples, const Segment&) noexcept;

    bool isEmpty() const noexcept { return samples == 0; }
    bool isMastered() const noexcept { return 2 * masteredSamples > samples; }
    float rms() const noexcept;
};

/** A run of a viewport's columns, read from peak pyramids at the cost of one bin for each column and each join.
    A column comes out the same whichever run it is read in.
*/
class WaveColumns
{
public:
    /** Starts with every column empty. Column 0 is the viewport's first. */
    WaveColumns (const WaveViewport&, juce::Range<int> columns);

    /** Adds the chapter's audio, under its lock. A segment whose take is missing or has no pyramid adds nothing. */
    void addChapter (const Chapter&);

    /** Adds a stretch of a pyramid that begins at `position` on the timeline. */
    void addSegment (const Segment&, int64 position, const Peaks&);

    juce::Range<int> range() const noexcept { return columnRange; }
    const WaveColumn& operator[] (int column) const noexcept { return columns[indexOf (column)]; }

private:
    std::size_t indexOf (int column) const noexcept
    {
        return static_cast<std::size_t> (column - columnRange.getStart());
    }

    SampleRange samplesOf (int column) const noexcept;

    WaveViewport viewport;
    juce::Range<int> columnRange;
    std::vector<WaveColumn> columns;
};
} // namespace bv
