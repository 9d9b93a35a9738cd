#pragma once

#include "platform/Progress.h"

#include <juce_core/juce_core.h>

// An operation that can fail answers false and leaves a sentence for the user in `error`.

namespace bv
{
/** What `error` holds when the caller's own Progress ended the work. It is never shown. */
inline constexpr auto stoppedSentence = "Stopped.";

inline constexpr auto nothingSelectedSentence = "Nothing is selected.";

/** For `return fail (error, "...")`. */
inline bool fail (juce::String& error, const juce::String& sentence)
{
    error = sentence;
    return false;
}

/** Reports the fraction done, and fails when the answer is to stop. */
[[nodiscard]] inline bool carryOn (const Progress& progress, double fractionDone, juce::String& error)
{
    return keepGoing (progress, fractionDone) || fail (error, stoppedSentence);
}
} // namespace bv
