/*
 * Saves a chapter as JSON text and loads it again. Saving turns the chapter into a tree, corrects
 * the take names in that tree, writes the text to a second file in the same folder, and then puts
 * that file in the place of the chapter file. Each stage that can fail has its own outcome, which
 * writeChapter turns into a sentence for the user. Loading checks the folder, reads the tree and
 * leaves its interpretation to the chapter.
 */
#include "project/ChapterFile.h"

#include "platform/FileReplacement.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "project/FolderLayout.h"

namespace bv::projectfiles
{
namespace
{
// Names and paths are paired by index, and the longer list's surplus is dropped: three names with
// two paths give two entries. The entries refer to the elements themselves, so assigning to one
// edits the tree. Everything but the two lists is searched further.
void collectInto (const juce::var& json, std::vector<Entry>& entries)
{
    if (const auto* elements = json.getArray())
        for (const auto& element : *elements)
            collectInto (element, entries);

    if (auto* object = json.getDynamicObject())
    {
        static const juce::Identifier namesKey ("takes"), pathsKey ("takePaths");
        auto* names = json[namesKey].getArray();
        auto* paths = json[pathsKey].getArray();

        if (names != nullptr && paths != nullptr)
            for (int i = 0; i < std::min (names->size(), paths->size()); ++i)
                entries.push_back ({ names->getReference (i), paths->getReference (i) });

        for (const auto& member : object->getProperties())
            if (member.name != namesKey && member.name != pathsKey)
                collectInto (member.value, entries);
    }
}

/** A name that nothing in the folder has, so that a loader goes on to the take's full path. */
juce::String nameThatFindsNothing (const juce::String& name, const juce::File& folder)
{
    // Counts up until a name is free: "a.wav" becomes "elsewhere 1 a.wav", or "elsewhere 2 a.wav"
    // when the folder already has the first.
    for (int number = 1;; ++number)
        if (auto candidate = "elsewhere " + juce::String (number) + " " + name;
            ! childNamed (folder, candidate).exists())
            return candidate;
}

/** A virus scanner or a sync client may hold the target for a moment. */
bool replaceFileWithRetries (const juce::File& source, const juce::File& target)
{
    // A target that stays held blocks the calling thread for some 200 ms before this gives up.
    constexpr int attempts = 8, pauseMs = 25;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (putInPlace (source, target))
            return true;

        juce::Thread::sleep (pauseMs);
    }

    return false;
}
} // namespace

juce::File Entry::file() const
{
    return fileAtPath (path.toString());
}

std::vector<Entry> collect (const juce::var& json)
{
    std::vector<Entry> entries;
    collectInto (json, entries);
    return entries;
}

void fixTakeNames (juce::var& json, const juce::File& folder)
{
    for (const auto& entry : collect (json))
    {
        const auto take = entry.file();
        const auto name = entry.name.toString();

        // Without a usable path there is nothing to compare with, so the recorded name stays.
        if (take == juce::File())
            continue;

        // A take in this folder is recorded under its real file name. One from elsewhere is
        // renamed only when its name would find a different file here; a name that finds nothing
        // can stay.
        if (take.getParentDirectory() == folder)
            entry.name = take.getFileName();
        else if (const auto found = childNamed (folder, name); name.isNotEmpty() && found.exists() && found != take)
            entry.name = nameThatFindsNothing (name, folder);
    }
}

ChapterWrite writeChapterFile (juce::var& json, const juce::File& folder)
{
    // Checked before the tree is changed or the disk touched.
    if (! Chapter::staysWithinAFile (json["segments"]))
        return ChapterWrite::tooLong;

    // Has to come before the text is made, which must hold the corrected names and is measured
    // with them.
    fixTakeNames (json, folder);
    const auto writing = folder.getChildFile (chapterWritingName);
    const auto text = toJsonText (json);

    // The writer's line ends are already those of the file, so this is its size.
    if (static_cast<juce::int64> (text.getNumBytesAsUTF8()) > largestChapterFileBytes)
        return ChapterWrite::tooLarge;

    // Only the second file is written here, so a full disk or a broken write leaves the chapter
    // file alone.
    if (! writeTextFile (writing, text))
        return ChapterWrite::notWritten;

    return replaceFileWithRetries (writing, folder.getChildFile (chapterFileName)) ? ChapterWrite::done
                                                                                   : ChapterWrite::notInPlace;
}
} // namespace bv::projectfiles

namespace bv
{
juce::String refusalText (ChapterWrite outcome)
{
    if (outcome == ChapterWrite::tooLarge)
        return chapterTooLarge;

    return outcome == ChapterWrite::tooLong ? chapterTooLong : "";
}

bool saveChapter (const Chapter& chapter, const juce::File& folder, const juce::String& title, juce::String& error)
{
    return writeChapter (chapter, folder, title, error) == ChapterWrite::done;
}

ChapterWrite writeChapter (const Chapter& chapter, const juce::File& folder, const juce::String& title,
                           juce::String& error)
{
    auto json = chapter.toJsonTree (title);
    // A folder that already exists counts as created.
    const auto result =
        folder.createDirectory() ? projectfiles::writeChapterFile (json, folder) : ChapterWrite::notWritten;

    // Success leaves `error` as the caller passed it, so the outcome tells whether the text is
    // new.
    if (result == ChapterWrite::notWritten)
        error = "Could not write to " + folder.getFullPathName();
    else if (result == ChapterWrite::notInPlace)
        error = "Wrote the chapter but could not put it in place. Something else on this computer is holding the "
                "project file open -- antivirus, a backup or a sync client are the usual ones.";
    else if (isRefusal (result))
        error = refusalText (result);

    return result;
}

bool loadChapter (Chapter& chapter, const juce::File& folder, juce::String& titleOut, juce::String& error)
{
    if (! projectfiles::isProjectFolder (folder))
    {
        error = "There is no saved chapter in " + folder.getFullPathName();
        return false;
    }

    const auto json = readJsonFile (folder.getChildFile (projectfiles::chapterFileName), largestChapterFileBytes);
    // The title passed in is the fallback, so a tree without one leaves it as it was.
    titleOut = json.getProperty ("title", titleOut).toString();
    return chapter.fromJsonTree (json, folder, error);
}
} // namespace bv
