#include "ui/theme/AlertBox.h"

namespace bv
{
AlertBox::AlertBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                    const juce::StringArray& buttonTexts, int fallback, juce::Component* associated)
    : juce::AlertWindow (title, message, icon, associated),
      firstButtonText (buttonTexts[0])
{
    for (int i = 0; i < buttonTexts.size(); ++i)
        addButton (buttonTexts[i], i == fallback ? 0 : i + 1);
}

bool AlertBox::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::returnKey))
        return juce::AlertWindow::keyPressed (key);

    triggerButtonClick (firstButtonText);
    return true;
}
} // namespace bv
