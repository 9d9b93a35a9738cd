#include "project/FolderLayout.h"

#include "platform/Paths.h"

namespace bv
{
bool projectfiles::isProjectFolder (const juce::File& folder)
{
    return folder.isDirectory() && folder.getChildFile (chapterFileName).existsAsFile();
}

juce::File sidecarFor (const juce::File& audioFile)
{
    // The name leaves the extension out, so an MP3 beside the copy would otherwise take the copy's ranges for its own.
    if (! audioFile.hasFileExtension (".wav"))
        return {};

    return siblingNamed (audioFile, audioFile.getFileNameWithoutExtension() + ".brevlin");
}
} // namespace bv
