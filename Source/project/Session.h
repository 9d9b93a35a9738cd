#pragma once

#include "project/FolderLayout.h"

// The folder that the program works in: which project it belongs to, putting it away, and finding one that a crash
// left open. These block on the disk and report nothing; whenever in doubt they delete nothing.

namespace bv::projectfiles
{
/** Notes which project the session works on; no file forgets it. */
void rememberProject (const juce::File& session, const juce::File& project);

/** The project that the session works on while that still exists, or no file. */
juce::File rememberedProject (const juce::File& session);

/** Marks the session as put away, so that it is never offered for recovery. */
void closeSession (const juce::File& session);

/** Deletes a session in the projects folder that holds only its own files and those of `keep`, the chapter's takes.
    Any other is marked closed instead. True when the folder is gone.
*/
bool discardSession (const juce::File& session, const juce::File& projectsFolder, const juce::File& project,
                     const juce::Array<juce::File>& keep);

/** The newest session that has work in it and was never closed, or no file. Empty sessions are tidied away.
    `isWanted`, if given, is asked about each in turn, newest first, until it agrees to one.
*/
juce::File findRecoverable (const juce::File& projectsFolder, const juce::File& currentSession,
                            const std::function<bool (const juce::File&)>& isWanted = nullptr);

/** Whether a file is named as the recorder names its takes: "take3.wav" or "take3(2).wav". */
bool isRecordedTake (const juce::File&);
} // namespace bv::projectfiles
