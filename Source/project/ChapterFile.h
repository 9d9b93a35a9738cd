#pragma once

#include "chapter/Chapter.h"

// A chapter as the file chapter.json in a session or project folder. These block on the disk; a failure fills `error`
// with a sentence for the user.

namespace bv
{
/** Writes the chapter into `folder`, creating that when missing. A failure leaves the earlier file as it was. */
bool saveChapter (const Chapter&, const juce::File& folder, const juce::String& title, juce::String& error);

/** Reads the chapter in `folder`. A failure leaves the chapter untouched; `titleOut` is set whenever the file has a
    title, even then.
*/
bool loadChapter (Chapter&, const juce::File& folder, juce::String& titleOut, juce::String& error);
} // namespace bv

namespace bv::projectfiles
{
/** One take as a chapter's JSON tree records it. It points into the tree, which must outlive it. */
struct Entry
{
    juce::var& name; ///< What the take is looked for as, in the chapter file's own folder.
    juce::var& path; ///< Where it is looked for when it is not there.

    /** The file at `path`, or no file when that is not an absolute path. */
    juce::File file() const;
};

/** Every take that the tree records, at any depth. */
std::vector<Entry> collect (const juce::var& json);

/** Rewrites the takes' names for a chapter file in `folder`, so that none finds a different file of the same name. */
void fixTakeNames (juce::var& json, const juce::File& folder);

enum class ChapterWrite
{
    done,
    notWritten,
    notInPlace ///< The new text is whole, in "chapter.writing".
};

/** Fixes the takes' names and safely replaces the chapter file of `folder` with the tree. */
ChapterWrite writeChapterFile (juce::var& json, const juce::File& folder);
} // namespace bv::projectfiles
