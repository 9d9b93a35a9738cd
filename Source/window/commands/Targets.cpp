#include "window/MainComponent.h"

#include "ui/controls/Boxes.h"

namespace bv
{
/** The chooser is not asked to warn of overwriting: it would look for the name as typed, without its extension. */
void MainComponent::launchSaveChooser (std::function<void (const juce::File&)> onClose)
{
    surroundings.launch (*chooser, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                         std::move (onClose));
}

void MainComponent::askBeforeOverwriting (const juce::File& target, std::function<void()> write,
                                          std::function<void()> giveUp)
{
    if (! target.exists())
        return write();

    askTwoWay (juce::MessageBoxIconType::QuestionIcon, "Replace " + target.getFileName() + "?",
               "It is already in " + target.getParentDirectory().getFullPathName() + ". Replacing it cannot be undone.",
               "Replace it", "Cancel", whileAlive (std::move (write)), whileAlive (std::move (giveUp)));
}

/** Asks where to write a file of the proposal's kind, and calls `write` once there is a place that is safe to. */
void MainComponent::chooseAudioTarget (const juce::String& title, const juce::File& proposal,
                                       const juce::String& failureTitle,
                                       const std::function<void (const juce::File&)>& write)
{
    const auto extension = proposal.getFileExtension();
    chooser = std::make_unique<juce::FileChooser> (title, proposal, "*" + extension, Surroundings::nativeChoosers);

    const auto writeIfSafe = [this, failureTitle, write] (const juce::File& target)
    {
        if (mayWriteOver (target, failureTitle) && mayStartWriting (failureTitle))
            write (target);
    };

    launchSaveChooser (
        [this, extension, failureTitle, writeIfSafe] (const juce::File& pick)
        {
            if (pick == juce::File())
                return;

            if (const auto target = endingIn (extension, pick); mayWriteOver (target, failureTitle))
                askBeforeOverwriting (
                    target, [=] { writeIfSafe (target); }, nullptr);
        });
}

/** Tells the user when it is one of the chapter's takes, or the copy of one that its project plays. */
bool MainComponent::mayWriteOver (const juce::File& target, const juce::String& failureTitle) const
{
    auto takes = chapter.takeFiles();

    for (const auto& [take, copy] : projectFileMap)
        takes.add (juce::File (copy));

    if (! wouldReplaceAny (target, takes))
        return true;

    showWarning (failureTitle, "That file is part of this chapter. Choose another name.");
    return false;
}

/** Tells the user when a job or a take has begun while a chooser or a question was open. */
bool MainComponent::mayStartWriting (const juce::String& failureTitle) const
{
    if (canEdit())
        return true;

    showWarning (failureTitle, busySentence);
    return false;
}
} // namespace bv
