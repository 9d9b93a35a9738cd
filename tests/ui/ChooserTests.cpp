/*
 * Checks keepTypedNames on a JUCE file chooser in save mode. Each case fills a scratch folder,
 * opens the chooser on one name, perhaps types another, then waits for the folder listing and
 * compares the name field, the selected file and, where nothing was typed, the marked file. The
 * typing has to come before any messages are run, because those carry the progress of the listing
 * to the chooser.
 */
#include "support/MessageLoop.h"
#include "support/ScratchFolder.h"
#include "ui/controls/TypedNames.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
// Finds the field by the name it holds, so it works just until something else is typed.
juce::TextEditor& nameFieldOf (juce::FileBrowserComponent& browser, const juce::String& name)
{
    for (auto* child : browser.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && field->getText() == name)
            return *field;

    throw std::runtime_error ("The chooser has no name field");
}
} // namespace

// The framework's chooser marks the file it opened on once the folder is listed, and writes that file's name into the
// field as it does: a name typed before then came out half replaced.
TEST (Chooser, ANameTypedBeforeTheFolderHasBeenListedIsNeverChanged)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const juce::String opensOn = "Chapter one.mp3", typed = "Chapter one, second reading";

    // 800 files make it likely that the listing is still going on while the name is typed.
    const struct
    {
        const char* what;
        int otherFiles;
        bool fileIsThere, typesAName;
    } cases[] {
        { "a file in a small folder, a name typed", 2, true, true },
        { "a file in a large folder, a name typed", 800, true, true },
        { "a new name in a large folder, a name typed", 800, false, true },
        { "a file in a large folder, nothing typed", 800, true, false },
        { "a new name in a small folder, nothing typed", 2, false, false },
    };

    for (const auto& [what, otherFiles, fileIsThere, typesAName] : cases)
    {
        SCOPED_TRACE (what);
        const ScratchFolder folder;

        for (int number = 1; number <= otherFiles; ++number)
            folder.folder.getChildFile ("Take " + juce::String (number).paddedLeft ('0', 4) + ".mp3").create();

        if (fileIsThere)
            (folder / opensOn).create();

        const juce::WildcardFileFilter filter ("*.mp3", "*", "MP3 files");
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode
                                                | juce::FileBrowserComponent::canSelectFiles,
                                            folder / opensOn, &filter, nullptr);
        juce::Component window;
        window.addAndMakeVisible (browser);
        keepTypedNames (window);

        auto& field = nameFieldOf (browser, opensOn);

        if (typesAName)
        {
            field.selectAll();
            field.insertTextAtCaret (typed);
        }

        // The listing runs on a thread of its own. Once it has ended, messages still waiting may
        // mark the file, so they are delivered before anything is compared.
        ASSERT_TRUE (
            runMessagesUntil ([&] { return ! browser.getDisplayComponent()->directoryContentsList.isStillLoading(); }));
        deliverPendingMessages();

        EXPECT_EQ (field.getText(), typesAName ? typed : opensOn);
        // The typed name has no extension, and the chooser is expected to add none.
        EXPECT_EQ (browser.getSelectedFile (0).getFullPathName(),
                   (folder / (typesAName ? typed : opensOn)).getFullPathName());

        // A small folder may have been listed, and its file marked, before anything was typed.
        if (! typesAName)
        {
            // A name with no file behind it marks nothing, which the browser reports as an empty
            // File.
            EXPECT_EQ (browser.getHighlightedFile().getFullPathName(),
                       (fileIsThere ? folder / opensOn : juce::File()).getFullPathName());
        }
    }
}
} // namespace bv::test
