#pragma once

#include "platform/OutputFile.h"

// The one way a file is replaced: written beside its target, checked, synced, and renamed over it. Whatever fails,
// and whenever the program dies, the target is the old file or the new one, whole. All of these block on the disk.

namespace bv
{
/** Where a file is written before it replaces `target`: "Chapter.writing.mp3" for "Chapter.mp3". */
juce::File writingFileFor (const juce::File& target);

/** Renames a finished and synced file over `target` in one step, unless that is a device or a pipe. On failure both
    stay as they were. A run without a window follows the file to its new name (madeFiles).
*/
[[nodiscard]] bool putInPlace (const juce::File& finished, const juce::File& target);

/** Writes UTF-8 with "\r\n" line ends straight into `file` and syncs it: the first half of a replacement. A file
    that could not be completed is removed.
*/
[[nodiscard]] bool writeTextFile (const juce::File& file, const juce::String& text);

/** Replaces or creates `target` safely, with UTF-8 and "\r\n" line ends. Its folder must exist. */
[[nodiscard]] bool replaceFileWithText (const juce::File& target, const juce::String& text);

/** Replaces or creates `target` safely. Its folder must exist. */
[[nodiscard]] bool replaceFileWithData (const juce::File& target, const void* data, std::size_t numBytes);

/** Replaces or creates `target` safely with what `fill` writes into the file `writing`, unless it answers false. */
[[nodiscard]] bool replaceFile (const juce::File& target, const juce::File& writing,
                                const std::function<bool (OutputFile&)>& fill);
} // namespace bv
