#include "project/ProjectPaths.h"

#include "platform/Paths.h"

namespace bv::projectfiles
{
namespace
{
/** The nearest folder above a file that is named like a project and passes the test, or no file. */
template <typename Test>
juce::File enclosingProject (const juce::File& file, Test&& passes)
{
    for (auto folder = file.getParentDirectory(); folder != folder.getParentDirectory();
         folder = folder.getParentDirectory())
        if (folder.hasFileExtension (extension) && passes (folder))
            return folder;

    return {};
}
} // namespace

juce::File resolvePick (const juce::File& picked)
{
    if (isProjectFolder (picked))
        return picked;

    if (picked.getFileName() == chapterFileName && isProjectFolder (picked.getParentDirectory()))
        return picked.getParentDirectory();

    return enclosingProject (picked, isProjectFolder);
}

juce::File resaveTarget (const juce::File& projectFolder)
{
    return isProjectFolder (projectFolder) ? projectFolder : juce::File();
}

juce::File saveTarget (const juce::File& picked)
{
    if (picked == juce::File())
        return {};

    if (auto project = enclosingProject (picked, std::mem_fn (&juce::File::isDirectory)); project != juce::File())
        return project;

    // Appended, not substituted: the ".5" of "Chapter 1.5" is no extension.
    return picked.hasFileExtension (extension) ? picked : siblingNamed (picked, picked.getFileName() + extension);
}

juce::File saveDefault (const juce::String& title, const juce::File& currentProject, const juce::File& projectsFolder)
{
    auto place = projectsFolder;
    auto name = juce::File::createLegalFileName (title.trim());

    if (isProjectFolder (currentProject))
    {
        place = currentProject.getParentDirectory();
        name = currentProject.getFileNameWithoutExtension();
    }
    else if (name.isEmpty())
    {
        name = "Untitled chapter";
    }

    // The save window would open inside a folder of that name.
    return childNamed (place, childNamed (place, name).isDirectory() ? name + extension : name);
}
} // namespace bv::projectfiles
