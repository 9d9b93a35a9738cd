/*
 * Writes the chapter to a project folder. A project that was saved before goes back to its own
 * place, and a new one gets a chooser and, where needed, a question about overwriting. The writing
 * is a background job that works on copies of the window's state, and the window takes over the
 * new project in the job's completion, once it has been written. The caller hears through `done`
 * whether the result is whole.
 */
#include "window/MainComponent.h"

#include "operations/RenderedTake.h"
#include "platform/UserFolders.h"
#include "project/ProjectPaths.h"
#include "project/Session.h"
#include "ui/controls/Boxes.h"
#include "window/Messages.h"

namespace bv
{
namespace
{
constexpr auto saveFailed = "Could not save the project";

/** A project only points to an audio file that was opened, and the chapter plays on after that file has gone. */
bool checkTakesAreInPlace (const Chapter& chapter, juce::String& error)
{
    // Stops at the first take that has gone, so the error names one file even if several are
    // missing.
    for (const auto& take : chapter.takeFiles())
    {
        if (! take.existsAsFile())
        {
            error = messages::takeHasGone (take);
            return false;
        }
    }

    return true;
}
} // namespace

/** `done` may be empty. Otherwise it is called exactly once, unless the component goes first. */
void MainComponent::saveProjectFile (const SaveDone& done)
{
    const auto giveUp = [done] { juce::NullCheckedInvocation::invoke (done, false); };

    if (isBusy())
        return giveUp();

    if (const auto again = projectfiles::resaveTarget (projectFolder); again != juce::File())
        return writeProjectTo (again, done);

    projectsFolder().createDirectory();
    chooser = std::make_unique<juce::FileChooser> (
        "Save the project", projectfiles::saveDefault (openName, projectFolder, projectsFolder()),
        juce::String ("*") + projectfiles::extension, Surroundings::nativeChoosers);

    launchSaveChooser (
        [this, done, giveUp] (const juce::File& pick)
        {
            // An empty target means that there is nowhere to save, so the caller is told no. The
            // project already open is written without a question, and any other target goes
            // through the overwrite check.
            const auto dest = projectfiles::saveTarget (pick);
            const auto write = [this, dest, done] { writeProjectTo (dest, done); };

            if (dest == juce::File())
                giveUp();
            else if (dest == projectFolder)
                write();
            else
                askBeforeOverwriting (dest, write, giveUp);
        });
}

void MainComponent::writeProjectTo (const juce::File& dest, const SaveDone& done)
{
    // Checked again, because a job may have begun while the chooser or the question was open.
    if (! mayStartWriting (saveFailed))
        return juce::NullCheckedInvocation::invoke (done, false);

    // Saving names a chapter that nobody has named.
    const auto title = openName == untitledChapter ? dest.getFileNameWithoutExtension() : openName;
    // Read together with the JSON below. If version 7 is being saved and an edit makes it 8,
    // projectVersion becomes 7, and saveAndQuit() sees that the project is behind.
    const int version = chapter.version;

    const auto adoptProject = [this, dest, title, version] (const projectfiles::CopyMap& copies)
    {
        projectFolder = dest;
        projectFileMap = copies;
        projectVersion = version;
        projectfiles::rememberProject (sessionFolder, dest);

        // Tested again, since the chapter may have been given a name while the job ran.
        if (openName == untitledChapter)
            openName = title;
    };

    // The lambda is mutable because write() works on its own copy of the file map, which
    // adoptProject() then stores.
    jobs.start ("Saving",
                [this, dest, done, adoptProject, json = chapter.toJsonTree (title), session = sessionFolder,
                 source = projectFolder, copies = projectFileMap] (const Progress& progress) mutable
                {
                    juce::String error;
                    const bool written =
                        projectfiles::write (json, dest, session, source, copies, error, progress,
                                             { intermediatesFolder ("masters"), intermediatesFolder ("effects") });

                    if (written)
                        projectfiles::cachePeaksOfCopies (chapter, dest, copies, progress);

                    // A project can be written and still point to a take that has gone. It is then
                    // adopted, but reported as a failure, which keeps saveAndQuit() from
                    // discarding the session.
                    const bool whole = written && checkTakesAreInPlace (chapter, error);

                    return [done, adoptProject, copies, written, whole, error]
                    {
                        if (written)
                            adoptProject (copies);

                        if (! whole)
                            showWarning (saveFailed, error);

                        juce::NullCheckedInvocation::invoke (done, whole);
                    };
                });
}
} // namespace bv
