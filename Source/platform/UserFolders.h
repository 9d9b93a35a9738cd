#pragma once

#include <juce_core/juce_core.h>

// Where Quilo keeps a user's files. Asking creates nothing.

namespace bv
{
/** Documents/Quilo/Project files: the sessions, and by default the saved projects. */
juce::File projectsFolder();

/** "Quilo" in the user's application-data folder. */
juce::File applicationDataFolder();
} // namespace bv
