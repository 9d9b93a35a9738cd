#pragma once

#include <juce_core/juce_core.h>

// Use these in place of juce::JSON, which garbles characters above U+FFFF and overflows the stack on deep nesting.

namespace bv
{
/** The value that the text holds, or a void var when it is not JSON. */
juce::var parseJson (const juce::String& text);

/** A JSON file larger than this is taken for damage, unless its reader allows more. */
inline constexpr juce::int64 largestJsonFileBytes = 64 << 20;

/** The value that the file holds, or a void var when it is missing, larger than `largestBytes` or not JSON. */
juce::var readJsonFile (const juce::File&, juce::int64 largestBytes = largestJsonFileBytes);

/** The value as indented text over several lines. */
juce::String toJsonText (const juce::var&);

/** An object with these members, in this order. */
juce::var jsonObject (std::initializer_list<juce::NamedValueSet::NamedValue> members);
} // namespace bv
