/*
 * Makes names for session folders and proposed documents, and checks whether writing to a target
 * would overwrite any of a list of files.
 */
#include "window/FileNames.h"

#include "platform/FileIdentity.h"
#include "platform/FileReplacement.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "project/FolderLayout.h"

#include <algorithm>

namespace bv
{
juce::File newSessionFolder (juce::Time begun)
{
    // A number is added if the name is taken, as when two sessions begin within the same second.
    // The time has hyphens because file names cannot hold colons everywhere.
    return projectsFolder().getNonexistentChildFile (begun.formatted ("Session %Y-%m-%d %H-%M-%S"),
                                                     projectfiles::extension);
}

juce::File proposedFile (const juce::String& name)
{
    return childNamed (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                       juce::File::createLegalFileName (name));
}

juce::String positionTag (double seconds)
{
    const auto whole = static_cast<juce::int64> (seconds);
    // Fractions are dropped and minutes are not split into hours: 125.9 gives "2-05" and 3725
    // gives "62-05".
    return juce::String (whole / 60) + "-" + juce::String (whole % 60).paddedLeft ('0', 2);
}

juce::File endingIn (const juce::String& extension, const juce::File& file)
{
    // The extension is added, not exchanged, so that a dot in the name survives: "part.2" with
    // ".wav" becomes "part.2.wav".
    return file.hasFileExtension (extension) ? file : siblingNamed (file, file.getFileName() + extension);
}

bool wouldReplaceAny (const juce::File& target, const juce::Array<juce::File>& files)
{
    const auto isOneOfThem = [&] (const juce::File& written)
    {
        // No link leads to a file that is not there, which spares asking the disk about thousands of takes.
        if (! written.exists())
            return files.contains (written);

        // Two different paths can lead to the same existing file, through a link for example, so
        // comparing paths is not enough here.
        return std::ranges::any_of (files, [&] (const juce::File& file) { return isSameFile (file, written); });
    };

    // The file that writingFileFor names for the target is checked as well as the target itself,
    // since either could be one of the list.
    return isOneOfThem (target) || isOneOfThem (writingFileFor (target));
}
} // namespace bv
