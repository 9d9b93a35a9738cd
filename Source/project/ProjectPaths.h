#pragma once

#include "project/FolderLayout.h"

// Which folder an Open or a Save means. "No file" is a default juce::File.

namespace bv::projectfiles
{
/** The project that the user meant by picking its folder or anything inside it, or no file. */
juce::File resolvePick (const juce::File& picked);

/** The folder itself while it is still a saved project, or no file. */
juce::File resaveTarget (const juce::File& projectFolder);

/** The folder to write for a name from the save window: never a project inside a project. */
juce::File saveTarget (const juce::File& picked);

/** The name and place at which the save window starts. */
juce::File saveDefault (const juce::String& title, const juce::File& currentProject, const juce::File& projectsFolder);
} // namespace bv::projectfiles
