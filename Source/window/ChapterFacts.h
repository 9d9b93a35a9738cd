#pragma once

#include "window/PerVersion.h"

namespace bv
{
/** What the window asks about the chapter twenty times a second. The edit list is walked only when it has changed, so
    the answers cost the same however long the chapter is. Message thread only.
*/
class ChapterFacts
{
public:
    explicit ChapterFacts (const Chapter& source) : chapter (source) { }

    int64 length() const;
    double rate() const; ///< Never below 1, so that it can be divided by.
    int channels() const;
    bool canUndo() const;
    bool canRedo() const;

    /** Whether any of the range has still to be mastered. */
    bool hasRawAudio (SampleRange) const;

private:
    const Chapter& chapter;
    mutable PerVersion<int64> knownLength { chapter };
    mutable PerVersion<bool> knownRaw { chapter };
    mutable SampleRange knownRawRange;
};
} // namespace bv
