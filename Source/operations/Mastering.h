#pragma once

#include "chapter/Chapter.h"
#include "dsp/MasterSettings.h"
#include "operations/Acx.h"
#include "platform/Progress.h"

// Mastering streams audio through the roll-off and the chain into a new take in `folder`, and lays that over what it
// read, marked mastered; no position moves. These block, so call them on a worker thread, and keep other edits away
// meanwhile. On failure `error` is a sentence for the user, or "Stopped." when `progress` asked for it.

namespace bv
{
/** Masters the whole chapter as one undo step, and measures what it wrote. A failure leaves the chapter as it was. */
bool masterChapter (Chapter&, const juce::File& folder, const MasterSettings&, AcxResult&, juce::String& error,
                    const Progress& = {});

/** Masters a range as one undo step, whatever is in it. A failure leaves the chapter as it was. */
bool masterRange (Chapter&, const juce::File& folder, const MasterSettings&, int64 from, int64 to, juce::String& error,
                  const Progress& = {});

/** Masters those stretches of a range that are still raw, all as one undo step. It stops at the first that fails and
    keeps the ones before; when there are none, the history is as it was.
*/
bool masterRawWithin (Chapter&, const juce::File& folder, const MasterSettings&, int64 from, int64 to,
                      juce::String& error, const Progress& = {});
} // namespace bv
