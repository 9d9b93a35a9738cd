/*
 * Decides what becomes of the session when the user closes the window. An empty chapter quits at
 * once; otherwise the user may save, discard or stay. Saving quits only if the project was written
 * and nothing has changed since, and otherwise leaves the window open or asks again.
 */
#include "window/MainComponent.h"

#include "ui/controls/Boxes.h"

namespace bv
{
// True means that a question is open and `quit` has not been called; false means that it has.
bool MainComponent::askBeforeQuitting (const std::function<void()>& quit)
{
    // A second request to close must not put another question on top of the first.
    if (quitQuestionOpen)
        return true;

    closeEditBar();
    recorder.finishTake();

    if (facts.length() == 0)
    {
        quit();
        return false;
    }

    quitQuestionOpen = true;

    const auto save = whileAlive ([this, quit] { saveAndQuit (quit); });
    const auto discard = whileAlive ([this, quit] { discardAndQuit (quit); });
    const auto stay = whileAlive ([this] { quitQuestionOpen = false; });

    const auto project = projectFolder.getFileNameWithoutExtension();
    const juce::String message =
        projectFolder != juce::File()
            ? "Save writes your changes to the project " + project
                  + ".\n\nClose without saving throws away everything since you last saved it: the recordings and "
                    "edits made since then are deleted. "
                  + project + " itself stays exactly as it was saved."
            : "Save keeps this chapter as a project file, which File > Open Project File opens again.\n\n"
              "Close without saving throws it away: nothing here has been saved as a project yet, so every "
              "recording and edit in this session is deleted.";

    constexpr auto icon = juce::MessageBoxIconType::QuestionIcon;
    constexpr auto title = "Save before closing?";

#if JUCE_MAC
    // The actions follow the order of the button texts, and the last number is the place of Cancel
    // counted from 0: 1 here, 2 in the other branch. Change them together.
    askThreeWay (icon, title, message, { "Save", "Cancel", "Close without saving" }, { save, stay, discard }, 1);
#else
    askThreeWay (icon, title, message, { "Save", "Close without saving", "Cancel" }, { save, discard, stay }, 2);
#endif

    return true;
}

void MainComponent::saveAndQuit (const std::function<void()>& quit)
{
    saveProjectFile (
        [this, quit] (bool written)
        {
            // Cleared first, or askBeforeQuitting() below would return at once without asking.
            quitQuestionOpen = false;

            if (! written)
                return;

            // Anything that has happened since the save began is only in the session, which is about to be deleted.
            if (chapter.version == projectVersion && canEdit())
                discardAndQuit (quit);
            else
                askBeforeQuitting (quit);
        });
}

void MainComponent::discardAndQuit (const std::function<void()>& quit)
{
    quitQuestionOpen = false;
    // Set before quit(), so that whatever runs during the quit finds the decision made.
    leaving = Leaving::discard;
    quit();
}
} // namespace bv
