#include "window/MainComponent.h"

#include "platform/UserFolders.h"
#include "project/ChapterFile.h"
#include "project/InterruptedTake.h"
#include "project/Session.h"
#include "ui/controls/Boxes.h"
#include "window/Messages.h"

#include <algorithm>

namespace bv
{
namespace
{
/** Judged by size, since a crash can leave audio behind a header that says there is none. */
bool holdsRecording (const juce::File& session)
{
    constexpr int64 emptyTakeBytes = 104;

    return std::ranges::any_of (session.findChildFiles (juce::File::findFiles, false), [] (const juce::File& file)
                                { return projectfiles::isRecordedTake (file) && file.getSize() > emptyTakeBytes; });
}

juce::Time lastWritten (const juce::File& session)
{
    const auto* name =
        projectfiles::isProjectFolder (session) ? projectfiles::chapterFileName : projectfiles::recordingNoteName;

    return session.getChildFile (name).getLastModificationTime();
}

juce::String orUntitled (const juce::String& title)
{
    return title.isNotEmpty() ? title : untitledChapter;
}

/** The recovery question's message; empty when the session has no audio that can be given back. */
juce::String recoveryOfferFor (const juce::File& session)
{
    Chapter saved;
    juce::String title, error;
    const bool hasChapter = loadChapter (saved, session, title, error) && saved.length() > 0;
    const bool hasInterruptedTake = projectfiles::holdsAudio (projectfiles::interruptedTake (session).take);

    if (! hasChapter && ! hasInterruptedTake)
        return {};

    return messages::recoveryOffer (lastWritten (session), orUntitled (title), hasInterruptedTake);
}
} // namespace

void MainComponent::workIn (const juce::File& session)
{
    sessionFolder = recorder.takesFolder = session;

    // If this fails, the recorder says so when it is asked for a take.
    sessionFolder.createDirectory();
}

/** False after a failure, which is silent: the chapter then still counts as unsaved, and the ticks try again. A
    chapter that was refused as it stands is tried again only once it, its title or its folder has changed.
*/
bool MainComponent::autosave (bool force)
{
    const int version = chapter.version;

    if ((version == savedVersion && ! force) || ! chapter.hasTakes())
        return true;

    // Writing it out would cost as much as it did the last time, only to be refused again.
    const AutosaveSource source { version, openName, sessionFolder };

    if (source == refusedAutosave)
        return false;

    juce::String error;
    const auto written = writeChapter (chapter, sessionFolder, openName, error);
    const bool saved = written == ChapterWrite::done;
    savedVersion = saved ? version : -1;
    refusedAutosave = isRefusal (written) ? source : AutosaveSource {};

    // Until now a kept or restored take was named only by its note.
    if (saved && chapter.takeFiles().contains (projectfiles::interruptedTake (sessionFolder).take))
        projectfiles::clearRecording (sessionFolder);

    return saved;
}

void MainComponent::offerRecovery()
{
    juce::String offer;

    // A session with nothing to give back stays open for ever, and must not hide an older one that has.
    const auto hasWorkToOffer = [&] (const juce::File& session)
    {
        offer = recoveryOfferFor (session);
        return offer.isNotEmpty();
    };

    const auto folder = projectfiles::findRecoverable (projectsFolder(), sessionFolder, hasWorkToOffer);

    if (folder == juce::File())
        return;

    askTwoWay (juce::MessageBoxIconType::QuestionIcon, "Quilo did not close properly", offer,
               "Pick up where I left off", "Start fresh", whileAlive ([this, folder] { adoptSaved (folder, false); }),
               whileAlive ([folder] { projectfiles::closeSession (folder); }));
}

/** Opens a project as a copy, in a fresh session; or goes on working in a session that a crash left open. */
void MainComponent::adoptSaved (const juce::File& folder, bool asCopy)
{
    if (isBusy())
        return;

    recorder.finishTake();

    const auto oldSession = sessionFolder;
    const auto oldTakes = chapter.takeFiles();

    // An empty chapter is replaced without a question, though Redo could still bring back what was recorded in it.
    const bool nobodyWasAsked = facts.length() == 0;
    const auto interrupted = asCopy ? projectfiles::Interrupted() : projectfiles::interruptedTake (folder);
    juce::String title, error;

    if (! projectfiles::isProjectFolder (folder) && projectfiles::holdsAudio (interrupted.take))
        chapter.clear();
    else if (! loadChapter (chapter, folder, title, error))
        return showWarning ("Could not reopen that chapter", error);

    openName = orUntitled (title);
    projectFileMap.clear();

    if (asCopy)
        adoptAsCopy (folder);
    else
        adoptInPlace (folder);

    const bool takeWasRestored = projectfiles::restoreInterruptedTake (chapter, interrupted);
    autosave (true);

    if (nobodyWasAsked)
        putAwayUnusedSession (oldSession);
    else if (asCopy)
        projectfiles::discardSession (oldSession, projectsFolder(), projectFolder, oldTakes);

    showNewChapter();

    if (takeWasRestored)
        showNotice ("The take in progress was recovered",
                    "Quilo stopped while a take was being recorded. That take has been put back where it was being "
                    "read -- all but, at most, its last few seconds.\n\nUndo takes it out again if it is not wanted.");
}

void MainComponent::adoptAsCopy (const juce::File& project)
{
    workIn (newSessionFolder (surroundings.now()));
    projectFolder = project;
    projectfiles::rememberProject (sessionFolder, project);
}

void MainComponent::adoptInPlace (const juce::File& session)
{
    workIn (session);
    session.getChildFile (projectfiles::closedMarkerName).deleteFile();
    projectFolder = projectfiles::rememberedProject (session);
}

/** For a session whose chapter is empty. Nobody has been asked, so a recording that lies in it must stay. */
void MainComponent::putAwayUnusedSession (const juce::File& session) const
{
    if (holdsRecording (session))
        projectfiles::closeSession (session);
    else
        projectfiles::discardSession (session, projectsFolder(), projectFolder, {});
}
} // namespace bv
