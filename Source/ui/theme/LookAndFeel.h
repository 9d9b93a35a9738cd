#pragma once

#include "ui/theme/DialogLook.h"

namespace bv
{
/** The program's look-and-feel, which draws every text button and the menu bar.

    A button whose `buttonColourId` is amber is drawn as the accent button.
*/
class LookAndFeel : public DialogLook
{
public:
    LookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool mouseOverBar,
                                juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool mouseOverItem, bool menuOpen, bool mouseOverBar, juce::MenuBarComponent&) override;
    void drawPopupMenuItemWithOptions (juce::Graphics&, const juce::Rectangle<int>& area, bool highlighted,
                                       const juce::PopupMenu::Item&, const juce::PopupMenu::Options&) override;
};

/** Makes a button the accent button: filled with amber and captioned in the panel colour. */
void makeAccentButton (juce::TextButton&);
} // namespace bv
