#pragma once

#include "chapter/Chapter.h"
#include "platform/Progress.h"

#include <juce_core/juce_core.h>

#include <map>

namespace bv::projectfiles
{
/** The copies that earlier saves made, so that saving again need not compare their contents: from the take's path,
    "|" and the project's path, to the copy's path.
*/
using CopyMap = std::map<juce::String, juce::String>;

/** Saves a chapter, given as its JSON tree, as the project folder `target`.

    Takes that lie in the session, in the project that it came from or in one of `renderedFolders` are copied in; any
    other stays where it is. The chapter file is replaced last, so a failure (a sentence in `error`) leaves an earlier
    project there as it was. Blocks on the disk, touches no chapter, and rewrites the names in the tree.
*/
bool write (juce::var json, const juce::File& target, const juce::File& session, const juce::File& sourceProject,
            CopyMap& copies, juce::String& error, const Progress& progress = {},
            const juce::Array<juce::File>& renderedFolders = {});

/** Gives the copies that write() made their peak caches, from the pyramids that the chapter has in memory, so that
    opening the project need not read all its audio. Blocks on the disk. The chapter must keep its takes meanwhile.
*/
void cachePeaksOfCopies (const Chapter&, const juce::File& target, const CopyMap& copies, const Progress& = {});
} // namespace bv::projectfiles
