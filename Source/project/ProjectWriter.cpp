/*
 * Saves a chapter's JSON tree as a project folder in three steps, each run only if the one before
 * succeeded: make the folder, copy in the takes it must hold, then write the marker and the
 * chapter file. Copying changes the tree's entries to name the copies, so it has to come before
 * the chapter file is written. The CopyMap belongs to the caller and links saves together:
 * TakeCopier fills it and looks there for copies to reuse, and cachePeaksOfCopies() later finds
 * through it which copy belongs to which take.
 */
#include "project/ProjectWriter.h"

#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "project/ChapterFile.h"
#include "project/FolderLayout.h"

#include <set>

namespace bv::projectfiles
{
namespace
{
// TakeCopier stores under this key and cachePeaksOfCopies() looks it up, so both must build it
// here. The project is part of it because one take may have a copy in several projects.
juce::String copyKey (const juce::File& take, const juce::File& project)
{
    return take.getFullPathName() + "|" + project.getFullPathName();
}

/** Brings takes into one project folder, never over a file that is already there. */
class TakeCopier
{
public:
    TakeCopier (juce::File project, const std::set<juce::File>& takes, CopyMap& knownCopies, const Progress& report)
        : target (std::move (project)),
          copies (knownCopies),
          progress (report)
    {
        // Summed before any copying, so that progress is a share of all the takes and not of the
        // current one.
        for (const auto& take : takes)
            totalBytes += take.getSize();
    }

    /** The take's copy in the project, made now unless it has one; no file when that fails. */
    juce::File bringIn (const juce::File& take)
    {
        if (! take.existsAsFile())
            return {};

        const auto key = copyKey (take, target);
        auto copy = findCopy (take, key);

        // A reused copy counts as done in full. With takes of 30 and 70 MB and the first reused,
        // copying the second moves progress from 0.3 to 1.0.
        if (copy != juce::File())
            doneBytes += take.getSize();
        else if (copy = freeNameFor (take); ! copyFile (take, copy))
            return {};

        // Reached only with a copy in place, so a failed attempt is not remembered. It also
        // replaces an entry whose copy has since gone.
        copies[key] = copy.getFullPathName();
        return copy;
    }

private:
    juce::File findCopy (const juce::File& take, const juce::String& key) const
    {
        // A remembered copy is checked by existence and size alone, which spares reading both
        // files. If it fails that, the contents of a file with the take's name decide.
        if (const auto known = copies.find (key); known != copies.end())
            if (auto copy = fileAtPath (known->second); copy.existsAsFile() && copy.getSize() == take.getSize())
                return copy;

        const auto namesake = childNamed (target, take.getFileName());
        return namesake.hasIdenticalContentTo (take) ? namesake : juce::File();
    }

    juce::File freeNameFor (const juce::File& take) const
    {
        const auto namesake = childNamed (target, take.getFileName());
        // A different file already has the name, so "take3.wav" becomes "take3(2).wav". The "./"
        // keeps a name that begins with "~" from being read as an absolute path.
        return namesake.exists() ? target.getNonexistentChildFile ("./" + take.getFileNameWithoutExtension(),
                                                                   take.getFileExtension(), true)
                                 : namesake;
    }

    bool copyFile (const juce::File& take, const juce::File& copy)
    {
        juce::FileInputStream input (take);
        return input.openedOk()
               && replaceFile (copy, writingFileFor (copy),
                               [&] (OutputFile& output) { return copyBytes (input, output); });
    }

    // Returns false on a read or write error and also when the progress callback asks to stop, so
    // a cancelled save ends as a failed copy. An empty file skips the loop and succeeds.
    bool copyBytes (juce::InputStream& input, OutputFile& output)
    {
        constexpr int blockBytes = 1 << 20;
        std::vector<char> block (blockBytes);

        for (auto remaining = input.getTotalLength(); remaining > 0;)
        {
            const auto count = input.read (block.data(), blockBytes);

            // A count of zero with bytes still due means that the file ended early; without this
            // test the loop would not end.
            if (count <= 0 || ! output.write (block.data(), static_cast<std::size_t> (count)))
                return false;

            remaining -= count;
            doneBytes += count;

            if (! keepGoing (progress, static_cast<double> (doneBytes) / static_cast<double> (totalBytes)))
                return false;
        }

        return true;
    }

    const juce::File target;
    CopyMap& copies;
    const Progress& progress;
    int64 totalBytes = 0;
    int64 doneBytes = 0;
};

/** Makes the project's folder, and answers why not when it cannot or must not be. */
juce::Result prepareTarget (const juce::File& target, const juce::File& session)
{
    if (target == juce::File())
        return juce::Result::fail ("No name was given for the project.");

    // Checked both ways round, and before the folder is made, so that a refused name leaves no new
    // folder behind.
    if (isSameFile (target, session) || target.isAChildOf (session) || session.isAChildOf (target))
        return juce::Result::fail ("That is the folder Quilo keeps this session in while you work. Save the project "
                                   "under another name or in another place.");

    if (! target.createDirectory() || ! target.isDirectory())
        return juce::Result::fail ("Could not make the project folder " + target.getFullPathName());

    return juce::Result::ok();
}

/** The takes that the project must hold and does not. That includes one that has vanished from the project itself:
    its copying fails, where passing it over would report success for a project that cannot be opened.
*/
std::set<juce::File> takesToCopy (const std::vector<Entry>& entries, const juce::File& target,
                                  const juce::Array<juce::File>& workingFolders)
{
    // Several entries may use one take; the set lists it once, so its size is counted once in the
    // total.
    std::set<juce::File> takes;

    for (const auto& entry : entries)
    {
        const auto take = entry.file();
        const auto holdsTake = [&] (const juce::File& folder) { return take.isAChildOf (folder); };

        // The target is tested first because it may also be the source project: saving a project
        // over itself then leaves the takes it already holds alone. A take outside all these
        // folders is not copied.
        if (holdsTake (target) ? ! take.existsAsFile() : std::ranges::any_of (workingFolders, holdsTake))
            takes.insert (take);
    }

    return takes;
}

/** Copies the takes in, and points their entries at the copies. */
juce::Result copyTakes (const juce::var& json, const juce::File& target, const juce::Array<juce::File>& workingFolders,
                        CopyMap& copies, const Progress& progress)
{
    const auto entries = collect (json);
    const auto takes = takesToCopy (entries, target, workingFolders);
    TakeCopier copier (target, takes, copies, progress);

    for (const auto& entry : entries)
    {
        const auto take = entry.file();

        if (! takes.contains (take))
            continue;

        const auto copy = copier.bringIn (take);

        // Copies made before the failure stay in the folder and in the map, so another try can
        // reuse them.
        if (copy == juce::File())
            return juce::Result::fail ("Could not copy " + take.getFileName()
                                       + " into the project. Is the disk full, or is the folder read-only?");

        entry.name = copy.getFileName();
        entry.path = copy.getFullPathName();
    }

    return juce::Result::ok();
}

juce::Result writeMarkerAndChapter (juce::var& json, const juce::File& target)
{
    // The marker goes first: after a crash, a chapter file without one would be taken for an abandoned session.
    const auto written = replaceFileWithText (target.getChildFile (closedMarkerName), "saved project")
                             ? writeChapterFile (json, target)
                             : ChapterWrite::notWritten;

    if (written == ChapterWrite::done)
        return juce::Result::ok();

    if (isRefusal (written))
        return juce::Result::fail (refusalText (written));

    // Session.cpp's holdsOnlyBookkeeping() does not count a folder as empty while a file of this
    // name exists.
    target.getChildFile (chapterWritingName).deleteFile();

    return juce::Result::fail ("Could not write the project file in " + target.getFullPathName()
                               + ". Something else on this computer may be holding it open -- antivirus, a backup or "
                                 "a sync client are the usual ones.");
}
} // namespace

// The tree is passed by value, but a juce::var shares its objects and arrays, so the caller's tree
// sees the new names too, even if a later step fails.
bool write (juce::var json, const juce::File& target, const juce::File& session, const juce::File& sourceProject,
            CopyMap& copies, juce::String& error, const Progress& progress,
            const juce::Array<juce::File>& renderedFolders)
{
    auto workingFolders = renderedFolders;
    workingFolders.add (session, sourceProject);

    auto result = prepareTarget (target, session);

    if (result.wasOk())
        result = copyTakes (json, target, workingFolders, copies, progress);

    if (result.wasOk())
        result = writeMarkerAndChapter (json, target);

    if (result.failed())
    {
        error = result.getErrorMessage();
        return false;
    }

    // The answer no longer matters: the chapter file is in place and there is nothing left to
    // stop.
    std::ignore = keepGoing (progress, 1.0);
    return true;
}

void cachePeaksOfCopies (const Chapter& chapter, const juce::File& target, const CopyMap& copies,
                         const Progress& progress)
{
    // Plain pointers, used after the lock is released; they stay valid only while the chapter
    // keeps its takes.
    std::vector<std::pair<const Peaks*, juce::File>> pyramidsAndCopies;
    std::unique_lock hold (chapter.lock);

    for (const auto& take : chapter.takes)
        if (const auto copy = copies.find (copyKey (take->file, target));
            copy != copies.end() && take->peaks != nullptr)
            pyramidsAndCopies.emplace_back (take->peaks.get(), fileAtPath (copy->second));

    // Writing the caches is slow disk work, so others can have the chapter again before it starts.
    hold.unlock();

    // Progress is asked before each cache, so a stop takes effect between files. A copy from an
    // earlier save that already has its cache is passed over.
    for (const auto& [peaks, copy] : pyramidsAndCopies)
        if (keepGoing (progress, 1.0) && ! Peaks::cacheFileFor (copy).exists())
            peaks->writeCache (copy);
}
} // namespace bv::projectfiles
