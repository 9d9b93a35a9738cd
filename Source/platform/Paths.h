#pragma once

#include <juce_core/juce_core.h>

// juce::File takes a name that begins with "~" for a home folder, and a relative path for one in the working folder.
// Names and paths that come from a user or a file go through these instead.

namespace bv
{
inline juce::File childNamed (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile ("./" + name);
}

inline juce::File siblingNamed (const juce::File& file, const juce::String& name)
{
    return childNamed (file.getParentDirectory(), name);
}

/** The file at an absolute path; no file for any other text. */
inline juce::File fileAtPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && ! path.startsWithChar ('~') ? juce::File (path) : juce::File();
}
} // namespace bv
