/*
 * Makes the sessions, tones and saves that the project checks share, and runs those checks on one
 * disk.
 */
#include "selftest/projects/UsersDisk.h"

#include "platform/Json.h"
#include "selftest/Groups.h"

namespace bv::selftest
{
juce::File UsersDisk::session (int hour) const
{
    // Hour 6 gives "06-00-00", so each hour names a folder of its own.
    return projects.getChildFile ("Session 2026-11-10 " + juce::String (hour).paddedLeft ('0', 2) + "-00-00.quiloproj");
}

juce::File writeTone (Report& report, const juce::File& file, int numSamples, float level)
{
    writeTake (report, file, bySample (numSamples, [=] (int i) { return level * std::sin (0.05 * i); }),
               WavEncoding::pcm24, interfaceRate);
    return file;
}

bool ProjectSaver::save (const Chapter& chapter, const juce::String& title, const juce::File& target)
{
    // The map of copies lives in the saver, so it carries over from one save to the next.
    return projectfiles::write (parseJson (chapter.toJson (title)), target, session, openedFrom, copies, error);
}

void projectFiles (Report& report)
{
    const UsersDisk disk;
    // Comes first because savingElsewhere opens the project it leaves.
    savingAndClosing (report, disk);
    savingElsewhere (report, disk);
    discardingSessions (report, disk);
    namingProjects (report, disk);
    theCloseQuestion (report);
    closingAndOpeningInTheSource (report);
}
} // namespace bv::selftest
