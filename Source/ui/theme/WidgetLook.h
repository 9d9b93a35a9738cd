/*
 * Declares a JUCE look-and-feel whose overrides the framework calls while it lays out and paints
 * its widgets. Size queries come before painting, so an override that measures and the one that
 * draws the same widget must be changed together.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** Dresses the framework's own widgets in the palette and the interface font: menus, lists, tooltips, tabs, scroll
    bars, call-outs, alerts and the file chooser.
*/
class WidgetLook : public juce::LookAndFeel_V4
{
public:
    // Sets the colours up once, from the palette; the painting overrides read the palette
    // directly.
    WidgetLook();

    // Replaces the default sans-serif face with the interface font and leaves other faces alone.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::Font getPopupMenuFont() override;
    // Ignores the standard height: rows have one fixed height and separators a smaller one.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardHeight, int& width,
                                    int& height) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // Sizes the box for the wrapped text, which drawTooltip() lays out again in the same way.
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> pointer,
                                           juce::Rectangle<int> screen) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Ignores the depth of the bar; the width follows from the caption alone.
    int getTabButtonBestWidth (juce::TabBarButton&, int depth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool mouseOver, bool mouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int width, int height) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;

    // Returns a new AlertBox, which the caller must delete. Captions beyond the number of buttons
    // are dropped.
    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3, juce::MessageBoxIconType, int numButtons,
                                          juce::Component* associated) override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;

    void drawResizableWindowBorder (juce::Graphics&, int width, int height, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    // The icon image is ignored in favour of a drawn folder or page.
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& name,
                             juce::Image* icon, const juce::String& size, const juce::String& time, bool isFolder,
                             bool selected, int index, juce::DirectoryContentsDisplayComponent&) override;
};
} // namespace bv
