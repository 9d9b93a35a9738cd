#pragma once

#include "project/ProjectWriter.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// The checks on sessions and saved projects tell one story on one disk, in the order in which they are declared here.

namespace bv::selftest
{
/** A scratch folder that plays the part of a narrator's disk. */
struct UsersDisk
{
    /** The session of a launch at that hour, which does not exist until something is written into it. */
    juce::File session (int hour) const;

    const ScratchFolder scratch { "bv-projects" };
    const juce::File projects = scratch / "Project files";
    const juce::File project = projects.getChildFile ("Chapter 7.quiloproj");
    const juce::File desktop = scratch / "Desktop";
};

/** Writes a tone at the interface's rate, and the folder for it. Answers the file. */
juce::File writeTone (Report&, const juce::File&, int numSamples, float level);

/** Saves as the window does, with no folders of rendered audio. */
struct ProjectSaver
{
    bool save (const Chapter&, const juce::String& title, const juce::File& target);

    juce::File session;
    juce::File openedFrom = {};
    projectfiles::CopyMap copies = {};
    juce::String error = {};
};

/** Leaves `project` saved, with three takes of its own and one on the desktop. */
void savingAndClosing (Report&, const UsersDisk&);

void savingElsewhere (Report&, const UsersDisk&);
void discardingSessions (Report&, const UsersDisk&);
void namingProjects (Report&, const UsersDisk&);

// These two need no disk.
void theCloseQuestion (Report&);
void closingAndOpeningInTheSource (Report&);
} // namespace bv::selftest
