/*
 * Keeps one process-wide record of the files and folders a run has made and of the results it is
 * there to produce, so that unfinished work can be removed in one go. While recording, create(),
 * move() and remove() change the disk and the record under one lock, so a removal on another
 * thread never sees one without the other. A move onto the last outstanding result marks the run
 * as succeeded, after which freeze() declines. While nothing records, those three skip the lock
 * and the notes.
 */
#include "platform/MadeFiles.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ranges>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bv::madeFiles
{
namespace
{
struct Made
{
    juce::File file;
    bool isFolder = false;
};

struct Result
{
    juce::File file;
    bool inPlace = false;
};

struct Record
{
    std::mutex lock;
    std::vector<Made> made;
    std::vector<Result> results;
    bool succeeded = false;

    // Read without the lock, so that a file written while nothing records never waits.
    std::atomic<bool> recording { false };
};

Record& record()
{
    static Record instance;
    return instance;
}

// Looks at the name itself through lstat(), so a link counts even when its target is gone, and a
// link to a folder is not reported as a folder.
bool exists (const juce::File& file, bool* isFolder = nullptr)
{
    struct stat found = {};

    if (::lstat (file.getFullPathName().toRawUTF8(), &found) != 0)
        return false;

    if (isFolder != nullptr)
        *isFolder = S_ISDIR (found.st_mode);

    return true;
}

void removeFolder (const juce::File& folder)
{
    // What writes into a folder need not go through here, and it may put another file in while the folder is emptied.
    // Once the folder itself has gone, a folder of that name is somebody else's.
    constexpr int attempts = 100;

    for (int attempt = 0; attempt < attempts && ! folder.deleteRecursively(); ++attempt)
        continue;
}

void removeEach (std::vector<Made>& made)
{
    // Newest first, so a file noted inside a folder goes before the folder does. The caller holds
    // the lock.
    for (const auto& [file, isFolder] : made | std::views::reverse)
    {
        if (isFolder)
            removeFolder (file);
        else
            ::unlink (file.getFullPathName().toRawUTF8());
    }

    made.clear();
}

bool isNotedFile (const std::vector<Made>& made, const juce::File& file)
{
    return std::ranges::any_of (made, [&] (const Made& noted) { return ! noted.isFolder && noted.file == file; });
}

bool isNotedFolder (const std::vector<Made>& made, const juce::File& folder)
{
    return std::ranges::any_of (made, [&] (const Made& noted) { return noted.isFolder && noted.file == folder; });
}

void forgetFile (std::vector<Made>& made, const juce::File& file)
{
    std::erase_if (made, [&] (const Made& noted) { return ! noted.isFolder && noted.file == file; });
}

void forgetWithContents (std::vector<Made>& made, const juce::File& fileOrFolder)
{
    std::erase_if (made, [&] (const Made& noted)
                   { return noted.file == fileOrFolder || noted.file.isAChildOf (fileOrFolder); });
}

void renameNoted (std::vector<Made>& made, const juce::File& from, const juce::File& to)
{
    for (auto& noted : made)
        if (! noted.isFolder && noted.file == from)
            noted.file = to;
}

// The empty list is ruled out because all_of() is true for it. With results A and B, a move onto A
// leaves `succeeded` false, and a later move onto B sets it.
void notePutInPlace (Record& r, const juce::File& target)
{
    for (auto& result : r.results)
        if (result.file == target)
            result.inPlace = true;

    // Never undone: what the run made is then its result, whatever comes after.
    r.succeeded = r.succeeded || (! r.results.empty() && std::ranges::all_of (r.results, &Result::inPlace));
}

void setRecording (bool on)
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    r.made.clear();
    r.results.clear();
    r.succeeded = false;
    r.recording = on;
}
} // namespace

Recording::Recording()
{
    setRecording (true);
}

Recording::~Recording()
{
    setRecording (false);
}

void noteResult (const juce::File& file)
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);

    if (r.recording)
        r.results.push_back ({ file });
}

bool hasSucceeded()
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    return r.succeeded;
}

void removeAll()
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    removeEach (r.made);
}

// `succeeded` is read under the lock, so a move() already under way is counted first. The mutex is
// not recursive: after a true answer this thread must not call anything that locks, hasSucceeded()
// included, which is why removeAllOnceFrozen() takes no lock.
bool freeze()
{
    auto& r = record();
    r.lock.lock();

    if (r.succeeded)
    {
        r.lock.unlock();
        return false;
    }

    // Never unlocked: the process ends while this is held.
    return true;
}

void removeAllOnceFrozen()
{
    removeEach (record().made);
}

void noteFolder (const juce::File& folder)
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);

    if (r.recording)
        r.made.push_back ({ folder, true });
}

void forget (const juce::File& fileOrFolder)
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    forgetWithContents (r.made, fileOrFolder);
}

void remove (const juce::File& fileOrFolder)
{
    auto& r = record();

    // Only a folder that the run made goes with what it holds; any other goes only when it is empty.
    const auto removeIt = [&] (bool madeHere)
    {
        const auto* const path = fileOrFolder.getFullPathName().toRawUTF8();
        auto isFolder = false;

        if (! exists (fileOrFolder, &isFolder))
            return;

        if (! isFolder)
            ::unlink (path);
        else if (madeHere)
            removeFolder (fileOrFolder);
        else
            ::rmdir (path);
    };

    if (! r.recording)
        return removeIt (false);

    const std::scoped_lock hold (r.lock);
    removeIt (isNotedFolder (r.made, fileOrFolder));
    // Runs whether or not the removal worked, so a later file of that name is not taken for the
    // run's own.
    forgetWithContents (r.made, fileOrFolder);
}

int create (const juce::File& file, const std::function<int()>& createFile)
{
    auto& r = record();

    if (! r.recording)
        return createFile();

    // Held across the creation, so that no removal can fall between the file appearing and its
    // note. The callback must not call anything here that locks, or it would wait for itself.
    const std::scoped_lock hold (r.lock);
    const auto descriptor = createFile();

    // Recording may have ended while this waited for the lock, hence the second look. A file
    // created twice under one name keeps a single note.
    if (descriptor >= 0 && r.recording && ! isNotedFile (r.made, file))
        r.made.push_back ({ file, false });

    return descriptor;
}

bool move (const juce::File& from, const juce::File& to, const std::function<bool()>& rename)
{
    auto& r = record();

    if (! r.recording || from == to)
        return rename();

    const std::scoped_lock hold (r.lock);
    // Asked before the rename, since afterwards something lies at `to` in either case.
    const auto replacesOthers = exists (to) && ! isNotedFile (r.made, to);

    if (! rename())
    {
        forgetFile (r.made, from);
        return false;
    }

    // Whatever lay at the new name is gone, made here or not.
    forgetFile (r.made, to);

    // Say a noted a.tmp moves to b. If b was absent or noted, the note now names b, and
    // removeAll() would delete it. If b was there unnoted, the note is dropped and b stays.
    if (replacesOthers)
        forgetFile (r.made, from);
    else
        renameNoted (r.made, from, to);

    notePutInPlace (r, to);
    return true;
}
} // namespace bv::madeFiles
