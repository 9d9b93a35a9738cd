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

struct Record
{
    std::mutex lock;
    std::vector<Made> made;

    // Read without the lock, so that a file written while nothing records never waits.
    std::atomic<bool> recording { false };
};

Record& record()
{
    static Record instance;
    return instance;
}

void removeFolder (const juce::File& folder)
{
    // What writes into a folder need not go through here, and it may put another file in while the folder is emptied.
    constexpr int attempts = 100;

    for (int attempt = 0; attempt < attempts && folder.exists(); ++attempt)
        folder.deleteRecursively();
}

void removeEach (std::vector<Made>& made)
{
    for (const auto& [file, isFolder] : made | std::views::reverse)
    {
        if (isFolder)
            removeFolder (file);
        else
            ::unlink (file.getFullPathName().toRawUTF8());
    }

    made.clear();
}

bool exists (const juce::File& file)
{
    struct stat found = {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &found) == 0;
}

auto findNoted (std::vector<Made>& made, const juce::File& file)
{
    return std::ranges::find_if (made, [&] (const Made& noted) { return ! noted.isFolder && noted.file == file; });
}

void setRecording (bool on)
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    r.made.clear();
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

void removeAll()
{
    auto& r = record();
    const std::scoped_lock hold (r.lock);
    removeEach (r.made);
}

void removeAllAndFreeze()
{
    auto& r = record();

    // Never unlocked: the process ends while this is held.
    r.lock.lock();
    removeEach (r.made);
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
    std::erase_if (r.made, [&] (const Made& noted) { return noted.file == fileOrFolder; });
}

int create (const juce::File& file, const std::function<int()>& createFile)
{
    auto& r = record();

    if (! r.recording)
        return createFile();

    const std::scoped_lock hold (r.lock);
    const auto descriptor = createFile();

    if (descriptor >= 0 && r.recording)
        r.made.push_back ({ file, false });

    return descriptor;
}

bool move (const juce::File& from, const juce::File& to, const std::function<bool()>& rename)
{
    auto& r = record();

    if (! r.recording)
        return rename();

    const std::scoped_lock hold (r.lock);
    const auto replacesOthers = exists (to) && findNoted (r.made, to) == r.made.end();
    const auto moved = rename();

    if (const auto noted = findNoted (r.made, from); noted != r.made.end())
    {
        if (moved && ! replacesOthers)
            noted->file = to;
        else
            r.made.erase (noted);
    }

    return moved;
}
} // namespace bv::madeFiles
