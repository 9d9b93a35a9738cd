#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

// Every question and notice goes through here. Each call returns at once, and the answer's action runs later on the
// message thread. Return presses the first button, Escape and closing the box give the fallback, and no letter answers.

namespace bv
{
/** Asks a question with two buttons. Dismissing it gives the second answer. Either action may be empty. */
void askTwoWay (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                const juce::String& first, const juce::String& second, std::function<void()> onFirst,
                std::function<void()> onSecond);

/** Asks a question with three buttons. Dismissing it runs `actions[fallback]`, or nothing when there is none. */
void askThreeWay (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                  const std::array<juce::String, 3>& texts, const std::array<std::function<void()>, 3>& actions,
                  int fallback);

/** Reports a failure or a risk, with one OK button. */
void showWarning (const juce::String& title, const juce::String& message);

/** Tells the user something, with one OK button. */
void showNotice (const juce::String& title, const juce::String& message);

/** How a box numbers its buttons when it reports which one closed it. */
enum class BoxNumbering
{
    fromZero, ///< The native boxes of macOS and Windows.
    fromOne   ///< The framework's own box, as on Linux. The fallback's button reports 0, just as dismissing does.
};

/** The place of the answer that a box's result stands for: that of its button, or else `fallback`. */
int answerOfBox (int result, BoxNumbering, int numButtons, int fallback);

/** A question or notice, and what each of its answers does. */
struct Box
{
    juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
    juce::String title, message;
    juce::StringArray buttons;
    std::vector<std::function<void()>> actions; ///< One for each button.
    int fallback = 0;

    /** Runs the action at this place, if there is one. */
    void answer (int place) const;

    /** Runs the action that the closed box's result stands for. */
    void close (int result, BoxNumbering) const;
};

/** While this lives, boxes are handed to a function instead of being shown. */
class ScopedBoxHandler
{
public:
    explicit ScopedBoxHandler (std::function<void (Box)> handler);
    ~ScopedBoxHandler();

private:
    std::function<void (Box)> previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedBoxHandler)
};
} // namespace bv
