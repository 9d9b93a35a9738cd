#pragma once

#include "chapter/Chapter.h"

// A chapter as the file chapter.json in a session or project folder. These block on the disk; a failure fills `error`
// with a sentence for the user.

namespace bv
{
/** The largest chapter file that is read, since a larger one is taken for damage; and so the largest that is written.
    Some half a million segments reach it, where an hour of narration has a few thousand. A chapter can be cut into
    more, as each paste can double it, but its undo steps would then hold gigabytes.
*/
inline constexpr juce::int64 largestChapterFileBytes = 64 << 20;

/** Why a chapter beyond that is not written. */
inline constexpr auto chapterTooLarge = "This chapter is cut into too many pieces to be saved. Undo some of the latest "
                                        "edits, and it can be saved again.";

/** Why a chapter that reaches beyond Chapter::furthestFileSample is not written. */
inline constexpr auto chapterTooLong =
    "This chapter is too long to be saved. Undo some of the latest edits, and it can be saved again.";

enum class ChapterWrite
{
    done,
    notWritten,
    notInPlace, ///< The new text is whole, in "chapter.writing".
    tooLarge,   ///< Nothing was written: it would be larger than largestChapterFileBytes.
    tooLong     ///< Nothing was written: it would reach beyond Chapter::furthestFileSample.
};

/** Whether the chapter itself was refused, since it would not open again. Written again as it stands, under the same
    title and into the same folder, it would be refused again.
*/
constexpr bool isRefusal (ChapterWrite outcome) noexcept
{
    return outcome == ChapterWrite::tooLarge || outcome == ChapterWrite::tooLong;
}

/** The sentence that tells why a refused chapter was not written; empty for any other outcome. */
juce::String refusalText (ChapterWrite);

/** Writes the chapter into `folder`, creating that when missing. A failure leaves the earlier file as it was. */
bool saveChapter (const Chapter&, const juce::File& folder, const juce::String& title, juce::String& error);

/** The same, answering how it went. */
ChapterWrite writeChapter (const Chapter&, const juce::File& folder, const juce::String& title, juce::String& error);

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

/** Fixes the takes' names and safely replaces the chapter file of `folder` with the tree. */
ChapterWrite writeChapterFile (juce::var& json, const juce::File& folder);
} // namespace bv::projectfiles
