#pragma once

#include <juce_core/juce_core.h>

// What the window calls the files and folders that it makes.

namespace bv
{
inline constexpr auto untitledChapter = "Untitled chapter";

/** A folder for a session begun at that time, which does not exist yet. */
juce::File newSessionFolder (juce::Time);

/** Where a save window starts: in Documents, under as much of the name as a file may have. */
juce::File proposedFile (const juce::String& name);

/** Where a stretch begins, fit for a file name: "1-15" for 75.9 s. */
juce::String positionTag (double seconds);

/** The file with ".wav", say, added to its whole name, unless that ends so already. */
juce::File endingIn (const juce::String& extension, const juce::File&);

/** Whether writing `target` would destroy one of these files, by whatever path or link it is reached. */
bool wouldReplaceAny (const juce::File& target, const juce::Array<juce::File>&);
} // namespace bv
