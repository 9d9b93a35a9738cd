#pragma once

#include <juce_core/juce_core.h>

// What a path leads to, once its links have been followed.

namespace bv
{
/** Whether two paths are equal, or lead to one file. */
bool isSameFile (const juce::File&, const juce::File&);

/** Whether a path leads to a device, a pipe or a socket. */
bool isSpecialFile (const juce::File&);
} // namespace bv
