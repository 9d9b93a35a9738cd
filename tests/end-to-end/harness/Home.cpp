/*
 * Reads back from disk what the program has stored in the home folder, and clears what earlier
 * runs left there.
 */
#include "end-to-end/harness/Home.h"

#include "platform/UserFolders.h"
#include "project/ChapterFile.h"
#include "project/FolderLayout.h"
#include "support/TestAudio.h"

namespace bv::test
{
StoredChapter::StoredChapter (const juce::File& folder)
{
    Chapter chapter;

    // A chapter that does not load leaves the lists empty and the mastered length at 0.
    if (juce::String title, error; ! loadChapter (chapter, folder, title, error))
        return;

    const auto played = readAll (chapter);
    audio.assign (played.getReadPointer (0), played.getReadPointer (0) + played.getNumSamples());
    segments = chapter.snapshot();

    for (const auto& segment : segments)
        mastered += segment.mastered ? segment.len : 0;
}

std::span<const float> StoredChapter::clearOfJoins (int64 from, int64 to) const
{
    constexpr auto margin = samplesIn (Chapter::longestFadeSeconds);

    // The stretch has to be longer than both margins together, or nothing would be left of it. If
    // the margin were 100, then 0 to 1000 would give 100 to 900.
    if (from < 0 || to > length() || to - from <= 2 * margin)
        throw std::out_of_range ("The chapter has no such stretch");

    return { audio.begin() + from + margin, audio.begin() + to - margin };
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

void emptyHome()
{
    applicationDataFolder().deleteRecursively();
    documentsFolder().deleteRecursively();
    documentsFolder().createDirectory();
}

juce::Array<juce::File> openSessions()
{
    auto sessions = projectsFolder().findChildFiles (juce::File::findDirectories, false, "Session *");
    // A session counts as open until its folder holds the marker file.
    sessions.removeIf ([] (const auto& session)
                       { return session.getChildFile (projectfiles::closedMarkerName).exists(); });
    return sessions;
}
} // namespace bv::test
