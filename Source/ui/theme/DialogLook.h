/*
 * Declares a look that adds no data of its own to the framework's: the constructor sets it up
 * completely, and the overrides are called by the framework as it needs them. An instance must
 * outlive the components that use it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** The framework's dark look, with the alerts and the file chooser in ours. It draws both where the system has none. */
class DialogLook : public juce::LookAndFeel_V4
{
public:
    DialogLook();

    // The window is created with new and belongs to the caller. Only the first `numButtons`
    // captions are used.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType, int numButtons,
                                          juce::Component* associated) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;

    void drawResizableWindowBorder (juce::Graphics&, int width, int height, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    // The row is drawn from the texts and the two flags; the file, the icon and the index are
    // ignored.
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& name,
                             juce::Image* icon, const juce::String& size, const juce::String& time, bool isFolder,
                             bool selected, int index, juce::DirectoryContentsDisplayComponent&) override;
};
} // namespace bv
