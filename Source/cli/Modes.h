#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// With one of a dozen flags, Quilo does one job without a window, prints the outcome and ends.

namespace bv::cli
{
/** Runs the mode that the command line names, to its end, and answers its exit status; nothing when it names none.
    For the message thread, before the message loop starts.
*/
std::optional<int> runMode (const juce::StringArray& commandLine);
} // namespace bv::cli
