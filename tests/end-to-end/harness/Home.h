#pragma once

#include "chapter/Segment.h"
#include "end-to-end/harness/Samples.h"

#include <ostream>

// What the program keeps in the test's home folder.

namespace bv::test
{
/** A chapter as a session or a project holds it. Empty when it does not load. */
struct StoredChapter
{
    explicit StoredChapter (const juce::File& folder);

    int64 length() const { return std::ssize (audio); }

    /** The audio between two joins, without the ends that their fades may touch. */
    std::span<const float> clearOfJoins (int64 from, int64 to) const;

    /** The same sound, with as much of it mastered, whichever files it is in. */
    bool operator== (const StoredChapter& other) const { return audio == other.audio && mastered == other.mastered; }

    friend std::ostream& operator<< (std::ostream& out, const StoredChapter& chapter)
    {
        return out << chapter.length() << " samples in " << chapter.segments.size() << " segments, " << chapter.mastered
                   << " of them mastered";
    }

    std::vector<Segment> segments;
    Samples audio;
    int64 mastered = 0;
};

juce::File documentsFolder();

/** Leaves the home folder as a new user's. */
void emptyHome();

/** The sessions that have not been put away. */
juce::Array<juce::File> openSessions();
} // namespace bv::test
