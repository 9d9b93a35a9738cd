/*
 * Writes data to a file beside its target, syncs and closes it, and only then renames it over the
 * target. The text and data variants all end in replaceFile(), whose `fill` does the writing,
 * while writeTextFile() writes directly and leaves the rename to its caller. Files that fail on
 * the way are removed through madeFiles.
 */
#include "platform/FileReplacement.h"

#include "platform/FileIdentity.h"
#include "platform/MadeFiles.h"
#include "platform/Paths.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bv
{
namespace
{
/** Makes a rename outlast a loss of power. Some file systems cannot, and the rename stands all the same. */
void syncFolder (const juce::File& folder)
{
    if (const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC); descriptor >= 0)
    {
        ::fsync (descriptor);
        ::close (descriptor);
    }
}

juce::MemoryBlock encodeText (const juce::String& text)
{
    juce::MemoryOutputStream encoded (text.getNumBytesAsUTF8() + 1);
    // UTF-8, without a byte order mark.
    encoded.writeText (text, false, false, "\r\n");
    return encoded.getMemoryBlock();
}
} // namespace

juce::File writingFileFor (const juce::File& target)
{
    return siblingNamed (target, target.getFileNameWithoutExtension() + ".writing" + target.getFileExtension());
}

bool putInPlace (const juce::File& finished, const juce::File& target)
{
    const auto rename = [&]
    {
        // Given the right, a rename would turn /dev/null itself into an ordinary file.
        return ! isSpecialFile (target)
               && std::rename (finished.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    };

    if (! madeFiles::move (finished, target, rename))
        return false;

    // The rename is an entry in the folder, which syncing the file itself does not cover.
    syncFolder (target.getParentDirectory());
    return true;
}

bool writeTextFile (const juce::File& file, const juce::String& text)
{
    const auto bytes = encodeText (text);
    OutputFile output (file);

    if (output.write (bytes.getData(), bytes.getSize()) && output.close())
        return true;

    // If the file could not be opened, whatever stands at that path is not this call's to remove.
    if (output.openedOk())
        madeFiles::remove (file);

    return false;
}

bool replaceFileWithText (const juce::File& target, const juce::String& text)
{
    const auto bytes = encodeText (text);
    return replaceFileWithData (target, bytes.getData(), bytes.getSize());
}

bool replaceFileWithData (const juce::File& target, const void* data, std::size_t numBytes)
{
    return replaceFile (target, writingFileFor (target),
                        [&] (OutputFile& output) { return output.write (data, numBytes); });
}

bool replaceFile (const juce::File& target, const juce::File& writing, const std::function<bool (OutputFile&)>& fill)
{
    OutputFile output (writing);

    if (! output.openedOk())
        return false;

    // The order matters: closing comes before the rename, so that the target's name never leads to
    // unfinished data. The first failure skips the rest, and the target keeps its old content.
    if (fill (output) && output.close() && putInPlace (writing, target))
        return true;

    madeFiles::remove (writing);
    return false;
}
} // namespace bv
