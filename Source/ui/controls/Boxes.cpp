/*
 * Turns each question or notice into a Box and sends it through show(), which gives it to the
 * installed handler or else puts it on screen. When a box on screen closes, close() turns the
 * reported result into a place among the actions, and answer() runs the action there.
 */
#include "ui/controls/Boxes.h"

#include "ui/controls/KeepInPlace.h"
#include "ui/theme/AlertBox.h"

#include <utility>

namespace bv
{
namespace
{
// Empty unless a ScopedBoxHandler is alive, and then boxes go to the screen.
std::function<void (Box)> boxHandler;

// The box is captured by value, because the caller's own is gone by the time the user answers.
juce::ModalComponentManager::Callback* whenClosed (const Box& box, BoxNumbering numbering)
{
    return juce::ModalCallbackFunction::create ([box, numbering] (int result) { box.close (result, numbering); });
}

void showOnScreen (const Box& box)
{
#if JUCE_MAC || JUCE_WINDOWS
    auto options = juce::MessageBoxOptions().withIconType (box.icon).withTitle (box.title).withMessage (box.message);

    for (const auto& button : box.buttons)
        options = options.withButton (button);

    juce::NativeMessageBox::showAsync (options, whenClosed (box, BoxNumbering::fromZero));
#else
    // The modal manager deletes the window when it closes.
    auto* window = new AlertBox (box.icon, box.title, box.message, box.buttons, box.fallback);
    window->enterModalState (true, whenClosed (box, BoxNumbering::fromOne), true);
    keepInPlace (*window);
#endif
}

void show (Box box)
{
    if (boxHandler)
        boxHandler (std::move (box));
    else
        showOnScreen (box);
}
} // namespace

void askTwoWay (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                const juce::String& first, const juce::String& second, std::function<void()> onFirst,
                std::function<void()> onSecond)
{
    show ({ icon, title, message, { first, second }, { std::move (onFirst), std::move (onSecond) }, 1 });
}

void askThreeWay (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                  const std::array<juce::String, 3>& texts, const std::array<std::function<void()>, 3>& actions,
                  int fallback)
{
    show ({ icon, title, message, { texts[0], texts[1], texts[2] }, { actions.begin(), actions.end() }, fallback });
}

void showWarning (const juce::String& title, const juce::String& message)
{
    // The one empty action keeps the actions level with the buttons, since close() counts actions
    // to tell which results are valid.
    show ({ juce::MessageBoxIconType::WarningIcon, title, message, { "OK" }, { nullptr }, 0 });
}

void showNotice (const juce::String& title, const juce::String& message)
{
    show ({ juce::MessageBoxIconType::InfoIcon, title, message, { "OK" }, { nullptr }, 0 });
}

int answerOfBox (int result, BoxNumbering numbering, int numButtons, int fallback)
{
    // With two buttons numbered from one and a fallback of 1, result 1 gives place 0 and result 2
    // gives place 1. Result 0 gives -1, which is out of range, so the fallback is returned.
    const auto place = numbering == BoxNumbering::fromOne ? result - 1 : result;
    return juce::isPositiveAndBelow (place, numButtons) ? place : fallback;
}

void Box::answer (int place) const
{
    if (juce::isPositiveAndBelow (place, actions.size()))
        juce::NullCheckedInvocation::invoke (actions[static_cast<std::size_t> (place)]);
}

void Box::close (int result, BoxNumbering numbering) const
{
    answer (answerOfBox (result, numbering, static_cast<int> (actions.size()), fallback));
}

// Keeps the handler that was there before, so these can be nested. They must end in the reverse
// order of their making, or an older handler is put back too late.
ScopedBoxHandler::ScopedBoxHandler (std::function<void (Box)> handler)
    : previous (std::exchange (boxHandler, std::move (handler)))
{
}

ScopedBoxHandler::~ScopedBoxHandler()
{
    boxHandler = std::move (previous);
}
} // namespace bv
