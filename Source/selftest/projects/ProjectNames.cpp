/*
 * Turns titles and picked files into project folders and compares the answers. saveDefault
 * proposes a name without the extension, saveTarget turns a picked name into the folder to write,
 * and resolvePick finds the project around a file picked to open. The first two have to agree:
 * with a project open, the proposed name must lead back to that same project. The picks are made
 * around the project that earlier checks left on the disk.
 */
#include "project/ProjectPaths.h"
#include "project/Session.h"
#include "selftest/projects/UsersDisk.h"

// Which folder a name means: in the save window, in the open window, and to a session.

namespace bv::selftest
{
namespace
{
using namespace projectfiles;

// An empty File is used for no open project in saveDefault, for a refused pick from resolvePick,
// and for a session with no remembered project.
const juce::File noFile;

void whereTheSaveWindowStarts (Report& report, const UsersDisk& disk)
{
    const auto startsAtItsTitle = [&] (const char* title)
    { return saveDefault (title, noFile, disk.projects) == disk.projects.getChildFile (title); };

    report.check (startsAtItsTitle ("Untitled chapter") && startsAtItsTitle ("Chapter 12"),
                  "the save window starts in Project files with the chapter's title as the name");

    // The open project wins over the title: "Chapter 12" is passed, yet the start is "Chapter 7",
    // which saveTarget turns back into "Chapter 7.quiloproj".
    const auto start = saveDefault ("Chapter 12", disk.project, disk.projects);
    report.check (start == disk.projects.getChildFile ("Chapter 7") && ! start.isDirectory()
                      && saveTarget (start) == disk.project,
                  "with a project open it starts at that project's name beside it -- not inside the folder, where a "
                  "save window would open blank -- and saving that name saves the project again");

    report.check (! saveDefault ("Act 1: Scene 2?", noFile, disk.projects).getFileName().containsAnyOf (":?")
                      && saveDefault ({}, noFile, disk.projects).getFileName() == "Untitled chapter",
                  "a title a file name cannot hold is made into one it can");
}

void whatAPickMeans (Report& report, const UsersDisk& disk)
{
    const auto savesAs = [&] (const char* picked, const char* folder)
    { return saveTarget (disk.projects.getChildFile (picked)) == disk.projects.getChildFile (folder); };

    // If ".5" were taken for an extension and replaced, "Chapter 1.5" would end up as "Chapter
    // 1.quiloproj". The last pick is a project name inside a project, and there the outer folder
    // has to win.
    report.check (savesAs ("Chapter 12", "Chapter 12.quiloproj") && savesAs ("Chapter 1.5", "Chapter 1.5.quiloproj")
                      && savesAs ("Chapter 12.quiloproj", "Chapter 12.quiloproj")
                      && savesAs ("Chapter 7.quiloproj/Chapter 7.quiloproj", "Chapter 7.quiloproj"),
                  "the name gets .quiloproj, \"1.5\" is not taken for an extension, and saving from inside a project "
                  "saves that project, never one inside it");

    const auto opensTheProject = [&] (const juce::File& picked) { return resolvePick (picked) == disk.project; };

    // The desktop holds a take1.wav as the project does, so a wav alone must not make a folder a
    // project.
    report.check (opensTheProject (disk.project) && opensTheProject (disk.project.getChildFile (chapterFileName))
                      && opensTheProject (disk.project.getChildFile ("take1.wav"))
                      && resolvePick (disk.desktop) == noFile,
                  "Open Project File takes the folder, its chapter.json or anything inside it; a folder that is not a "
                  "project is refused");
}

void whatASessionRemembers (Report& report, const UsersDisk& disk)
{
    const auto session = disk.session (10);
    rememberProject (session, disk.project);
    report.check (rememberedProject (session) == disk.project, "a session remembers the project it is working on");

    // Uses the session that has just remembered a project, so an answer left over from before
    // would show.
    rememberProject (session, noFile);
    report.check (rememberedProject (session) == noFile, "and forgets it when a new chapter replaces it");
}
} // namespace

void namingProjects (Report& report, const UsersDisk& disk)
{
    whereTheSaveWindowStarts (report, disk);
    whatAPickMeans (report, disk);
    whatASessionRemembers (report, disk);
}
} // namespace bv::selftest
