#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace bv
{
/** The framework's alert window in our look, and without the shortcuts by which a stray letter presses a button.

    The buttons report 1, 2, 3 in their order, but the one at `fallback` reports 0, as Escape and closing do. Return
    presses the button that has the focus, at first the first.
*/
class AlertBox : public juce::AlertWindow
{
public:
    static constexpr int buttonHeight = 32;
    static juce::Font titleFont();
    static juce::Font messageFont();

    AlertBox (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
              const juce::StringArray& buttonTexts, int fallback, juce::Component* associated = nullptr);

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void arrange (const juce::String& message, juce::Component* centreOn);

    std::vector<juce::TextButton*> answers; ///< Owned by the base class.
    juce::TextLayout titleText, messageText;
    juce::Rectangle<int> titleArea, messageArea;
};
} // namespace bv
