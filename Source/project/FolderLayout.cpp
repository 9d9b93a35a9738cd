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
    return siblingNamed (audioFile, audioFile.getFileNameWithoutExtension() + ".brevlin");
}
} // namespace bv
