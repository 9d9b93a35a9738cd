#pragma once

#include "chapter/Chapter.h"

namespace bv
{
/** One notch of the spacing dial: makes the pause at `at`, now `currentLength` long, `newLength` long.

    Each call first puts back `baseline`, the pause as it was before the first notch, so that edits never pile up;
    then it cuts out the middle, or inserts room tone there, rendered into `folder`. That is up to two undo steps,
    unless a gesture is open. On failure `error` is a sentence for the user and the pause is the baseline.
*/
bool setGapLength (Chapter&, const juce::File& folder, int64 at, const std::vector<Segment>& baseline,
                   int64 currentLength, int64 newLength, juce::String& error);
} // namespace bv
