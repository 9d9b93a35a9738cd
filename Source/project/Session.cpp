#include "project/Session.h"

#include "platform/FileReplacement.h"
#include "platform/FileTimes.h"
#include "platform/Paths.h"
#include "project/InterruptedTake.h"
#include "project/ProjectPaths.h"

#include <map>
#include <set>

namespace bv::projectfiles
{
namespace
{
/** The files that the program, or the system's file browser, leaves in a session by itself. */
constexpr std::array bookkeeping { chapterFileName,   chapterWritingName, closedMarkerName, projectPointerName,
                                   recordingNoteName, ".DS_Store",        "Thumbs.db",      "desktop.ini" };

/** Whether a file is bookkeeping or a peak cache, or what a crash left of writing one. */
bool isBookkeeping (const juce::File& file)
{
    const auto isOrWasToBecome = [&] (const char* name)
    { return file.getFileName() == name || file == writingFileFor (file.getSiblingFile (name)); };

    return std::ranges::any_of (bookkeeping, isOrWasToBecome) || file.getFileName().startsWith ("._")
           || file.hasFileExtension (".bvpeaks;.bvpeaks.writing");
}

juce::Array<juce::File> contentsOf (const juce::File& folder, juce::File::TypesOfFileToFind types)
{
    return folder.findChildFiles (types, true, "*", juce::File::FollowSymlinks::no);
}

/** A folder that cannot be listed looks empty, so that is no proof that it holds nothing of value. */
bool holdsOnlyBookkeeping (const juce::File& folder)
{
    return folder.hasReadAccess() && ! folder.getChildFile (chapterWritingName).exists()
           && std::ranges::all_of (contentsOf (folder, juce::File::findFilesAndDirectories), isBookkeeping);
}

/** The file whose age is that of the session's work; no file when it has none. */
juce::File latestWorkIn (const juce::File& session)
{
    if (isProjectFolder (session))
        return session.getChildFile (chapterFileName);

    return holdsAudio (interruptedTake (session).take) ? session.getChildFile (recordingNoteName) : juce::File();
}
} // namespace

void rememberProject (const juce::File& session, const juce::File& project)
{
    if (session == juce::File())
        return;

    const auto pointer = session.getChildFile (projectPointerName);

    // A pointer that cannot be renewed must not go on naming the project before: Save would write over that.
    if (project == juce::File() || ! session.createDirectory()
        || ! replaceFileWithText (pointer, project.getFullPathName()))
        pointer.deleteFile();
}

juce::File rememberedProject (const juce::File& session)
{
    if (! session.isDirectory())
        return {};

    return resaveTarget (fileAtPath (session.getChildFile (projectPointerName).loadFileAsString().trim()));
}

void closeSession (const juce::File& session)
{
    // Without its marker the session is merely offered again.
    if (session.isDirectory())
        std::ignore = replaceFileWithText (session.getChildFile (closedMarkerName),
                                           juce::Time::getCurrentTime().toISO8601 (true));
}

bool discardSession (const juce::File& session, const juce::File& projectsFolder, const juce::File& project,
                     const juce::Array<juce::File>& keep)
{
    if (! session.isDirectory())
        return true;

    const auto isOnlyASession = session.getParentDirectory() == projectsFolder && session.hasFileExtension (extension)
                                && session != project && ! project.isAChildOf (session);

    const std::set<juce::File> takes (keep.begin(), keep.end());

    const auto belongs = [&] (const juce::File& file)
    { return takes.contains (file) || isBookkeeping (file) || isRecordedTake (file); };

    if (isOnlyASession && std::ranges::all_of (contentsOf (session, juce::File::findFiles), belongs))
    {
        // The chapter file goes first, so that a crash half way offers no session whose takes are gone.
        session.getChildFile (chapterFileName).deleteFile();
        return session.deleteRecursively();
    }

    closeSession (session);
    return false;
}

juce::File findRecoverable (const juce::File& projectsFolder, const juce::File& currentSession,
                            const std::function<bool (const juce::File&)>& isWanted)
{
    std::multimap<int64, juce::File, std::greater<>> newestFirst;

    for (const auto& session :
         projectsFolder.findChildFiles (juce::File::findDirectories, false, juce::String ("*") + extension))
    {
        if (session == currentSession)
            continue;

        if (const auto work = latestWorkIn (session); work == juce::File())
        {
            if (holdsOnlyBookkeeping (session))
                session.deleteRecursively();
        }
        else if (! session.getChildFile (closedMarkerName).exists())
        {
            newestFirst.emplace (modificationTimeMs (work), session);
        }
    }

    for (const auto& [timeMs, session] : newestFirst)
        if (! isWanted || isWanted (session))
            return session;

    return {};
}

bool isRecordedTake (const juce::File& file)
{
    const auto isNumber = [] (const juce::String& text)
    { return text.isNotEmpty() && text.containsOnly ("0123456789"); };
    const auto stem = file.getFileNameWithoutExtension();
    const auto numbers = stem.substring (4);
    const auto bracketed = numbers.fromFirstOccurrenceOf ("(", false, false);

    return stem.startsWith ("take") && file.hasFileExtension (".wav")
           && (isNumber (numbers)
               || (isNumber (numbers.upToFirstOccurrenceOf ("(", false, false)) && bracketed.endsWithChar (')')
                   && isNumber (bracketed.dropLastCharacters (1))));
}
} // namespace bv::projectfiles
