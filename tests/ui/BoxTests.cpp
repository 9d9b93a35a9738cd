/*
 * Opens real message boxes and side windows on a virtual display, answers them by key, button or
 * close request, and checks which action ran. A box test asks first and then calls answerWith,
 * which finds the modal box, does one deed to it and runs messages until the box has been deleted.
 * Actions leave their names in ran, which answerWith empties before each deed. JUCE's own boxes go
 * through the same path and write their result number there.
 */
#include "support/MessageLoop.h"
#include "support/VirtualDisplay.h"
#include "ui/controls/Boxes.h"
#include "ui/controls/SideWindow.h"
#include "ui/theme/LookAndFeel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace bv::test
{
namespace
{
using Key = juce::KeyPress;
constexpr auto question = juce::MessageBoxIconType::QuestionIcon;

/** Real windows on a real display. */
class OnScreen : public testing::Test
{
protected:
    static void type (juce::Component& window, int keyCode)
    {
        window.getPeer()->handleKeyPress (keyCode, static_cast<juce::juce_wchar> (keyCode));
    }

    /** The box on screen. Some of the framework's own boxes appear only once the message loop has run. */
    static juce::Component& box()
    {
        const auto shown = [] { return juce::Component::getCurrentlyModalComponent() != nullptr; };

        if (! runMessagesUntil (shown))
            throw std::runtime_error ("no box came up");

        return *juce::Component::getCurrentlyModalComponent();
    }

    /** Does one thing to the box on screen: "<escape>", "<return>", "<close>" or a button's text. Answers what ran. */
    std::string answerWith (const juce::String& deed)
    {
        // Turns null when the box is deleted, which is how the wait below knows that it is gone.
        const juce::Component::SafePointer<juce::Component> window (&box());
        ran.clear();

        // Whatever is not one of the bracketed words is taken as a button's text, and needs the
        // box to be an AlertWindow, or the cast throws.
        if (deed == "<escape>")
            type (box(), Key::escapeKey);
        else if (deed == "<return>")
            type (box(), Key::returnKey);
        else if (deed == "<close>")
            box().getPeer()->handleUserClosingWindow();
        else
            dynamic_cast<juce::AlertWindow&> (box()).triggerButtonClick (deed);

        EXPECT_TRUE (runMessagesUntil ([&] { return window == nullptr; }));
        return ran;
    }

    // Adds to ran instead of replacing it, so a second action run by the same answer would show as
    // well.
    std::function<void()> action (const char* name)
    {
        return [this, name] { ran += name; };
    }

    void askToClose (int fallback = 2)
    {
        askThreeWay (question, "Save before closing?", "", { "Save", "Close without saving", "Cancel" },
                     { action ("save"), action ("discard"), action ("stay") }, fallback);
    }

    // The assertion leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void expectLettersToDoNothing()
    {
        for (auto letter = 'a'; letter <= 'z'; ++letter)
        {
            type (box(), letter);
            deliverPendingMessages();
            ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << letter;
        }
    }

    // Declared before gui so that the display is up when JUCE starts and goes after JUCE has shut
    // down.
    VirtualDisplay display;
    juce::ScopedJuceInitialiser_GUI gui;
    std::string ran;
};

TEST_F (OnScreen, EachOfThreeButtonsRunsItsOwnActionAndDismissingRunsTheFallback)
{
    // The fallback is an index into the three actions: 0 makes Escape save and 2 makes it stay. 3
    // is past the end, so dismissing runs nothing.
    const struct
    {
        int fallback;
        const char* deed;
        const char* runs;
    } cases[] {
        { 2, "Save", "save" },     { 2, "Close without saving", "discard" },
        { 2, "Cancel", "stay" },   { 2, "<return>", "save" },
        { 2, "<escape>", "stay" }, { 2, "<close>", "stay" },
        { 0, "<escape>", "save" }, { 0, "Save", "save" },
        { 0, "Cancel", "stay" },   { 3, "<escape>", "" },
    };

    for (const auto& [fallback, deed, runs] : cases)
    {
        askToClose (fallback);
        EXPECT_EQ (answerWith (deed), runs) << deed << " with the fallback " << fallback;
    }
}

TEST_F (OnScreen, EachOfTwoButtonsRunsItsOwnActionAndDismissingRunsTheSecond)
{
    const std::pair<const char*, const char*> cases[] {
        { "Pick up", "recover" }, { "<return>", "recover" }, { "Start fresh", "fresh" },
        { "<escape>", "fresh" },  { "<close>", "fresh" },
    };

    for (const auto& [deed, runs] : cases)
    {
        askTwoWay (question, "Recover?", "", "Pick up", "Start fresh", action ("recover"), action ("fresh"));
        EXPECT_EQ (answerWith (deed), runs) << deed;
    }
}

TEST_F (OnScreen, AWarningClosesEveryWay)
{
    for (const auto* deed : { "OK", "<return>", "<escape>", "<close>" })
    {
        showWarning ("Could not export", "The disk is full.");
        answerWith (deed);
    }
}

TEST_F (OnScreen, NoLetterAnswersABox)
{
    askToClose();
    ASSERT_NO_FATAL_FAILURE (expectLettersToDoNothing());
    EXPECT_EQ (answerWith ("Cancel"), "stay");
}

TEST_F (OnScreen, TheFrameworksOwnQuestionsKeepTheirResultsAndIgnoreLetters)
{
    LookAndFeel look;
    // JUCE makes its own boxes through the default look and feel, so look has to be the default
    // while they are made.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    for (const auto& [deed, result] : { std::pair { "Overwrite", "1" }, { "Cancel", "0" }, { "<escape>", "0" } })
    {
        // Given a callback, this returns at once; 1 stands for the first button and 0 for the
        // second or a dismissal.
        juce::AlertWindow::showOkCancelBox (
            question, "File already exists", "", "Overwrite", "Cancel", nullptr,
            juce::ModalCallbackFunction::create ([this] (int value) { ran = std::to_string (value); }));

        ASSERT_NO_FATAL_FAILURE (expectLettersToDoNothing());
        EXPECT_EQ (answerWith (deed), result) << deed;
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST_F (OnScreen, ASideWindowIsNotModalAndTakesItsContentWithItWhenClosed)
{
    for (const auto byEscape : { true, false })
    {
        auto page = std::make_unique<juce::Component>();
        page->setSize (300, 200);
        // Taken before the page moves into the window, to show later that the page was deleted
        // along with it.
        const juce::Component::SafePointer<juce::Component> content (page.get());

        const auto window = openSideWindow ("Settings", std::move (page), Resizable::no);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

        if (byEscape)
            type (*window.getComponent(), Key::escapeKey);
        else
            window->getPeer()->handleUserClosingWindow();

        EXPECT_TRUE (runMessagesUntil ([&] { return window == nullptr && content == nullptr; }));
    }
}
} // namespace
} // namespace bv::test
