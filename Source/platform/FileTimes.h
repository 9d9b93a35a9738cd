#pragma once

#include <juce_core/juce_core.h>

namespace bv
{
/** When the file was last written, in milliseconds since 1970; 0 when unknown. juce::File knows only whole seconds. */
juce::int64 modificationTimeMs (const juce::File&);
} // namespace bv
