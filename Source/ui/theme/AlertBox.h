#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** The framework's alert window, without the shortcuts by which a stray letter presses a button.

    The buttons report 1, 2, 3 in their order, but the one at `fallback` reports 0, as Escape and closing do. Return
    presses the button that has the focus, at first the first.
*/
class AlertBox : public juce::AlertWindow
{
public:
    AlertBox (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
              const juce::StringArray& buttonTexts, int fallback, juce::Component* associated = nullptr);

    bool keyPressed (const juce::KeyPress&) override;

private:
    const juce::String firstButtonText;
};
} // namespace bv
