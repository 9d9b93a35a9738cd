/*
 * Gives the framework's stock widgets their colours, fonts, sizes and painting. Colours arrive in
 * two layers: a scheme built from the palette goes to the base constructor, and the constructor
 * body then replaces single ids. Several methods work in pairs, one reporting a size and another
 * painting into it, and they share a helper such as layOutTooltip() or tabFont() so that both use
 * the same text metrics. Alerts are handed over to AlertBox, which also supplies the alert fonts
 * and button height.
 */
#include "ui/theme/WidgetLook.h"

#include "ui/theme/AlertBox.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
// getTooltipBounds() adds this on each side and drawTooltip() takes it off again.
constexpr juce::Point<int> tooltipPadding { 9, 6 };

juce::LookAndFeel_V4::ColourScheme paletteAsScheme()
{
    using Scheme = juce::LookAndFeel_V4::ColourScheme;

    // Starts from a complete built-in scheme, whose entries are then replaced with palette
    // colours.
    auto scheme = juce::LookAndFeel_V4::getDarkColourScheme();
    scheme.setUIColour (Scheme::windowBackground, pal().window);
    scheme.setUIColour (Scheme::widgetBackground, pal().well);
    scheme.setUIColour (Scheme::menuBackground, pal().raised);
    scheme.setUIColour (Scheme::outline, pal().line);
    scheme.setUIColour (Scheme::defaultText, pal().text);
    scheme.setUIColour (Scheme::defaultFill, pal().amber);
    scheme.setUIColour (Scheme::highlightedText, pal().text);
    scheme.setUIColour (Scheme::highlightedFill, pal().amberDeep);
    scheme.setUIColour (Scheme::menuText, pal().text);
    return scheme;
}

// Both the measuring and the drawing of a tooltip go through here. If their font or line limit
// differed, the text would wrap differently from the box made for it and could be cut off. The
// widest box is 380 plus the padding, 398 pixels.
juce::TextLayout layOutTooltip (const juce::String& text)
{
    constexpr auto widestLine = 380;
    return layOutText (text, uiFont (12.5f), pal().text, widestLine);
}

juce::Font tabFont()
{
    return uiFont (13.0f, true);
}

void drawFileIcon (juce::Graphics& g, juce::Point<float> centre, bool isFolder)
{
    if (isFolder)
    {
        g.setColour (pal().bronze);
        // The folder's tab reaches 2 pixels down into the body drawn next, so the two fills join
        // without a seam.
        g.fillRoundedRectangle (centre.x - 7.0f, centre.y - 6.0f, 6.0f, 4.0f, 1.0f);
        g.fillRoundedRectangle (centre.x - 7.0f, centre.y - 4.0f, 14.0f, 10.0f, 1.5f);
        return;
    }

    g.setColour (pal().dim);
    // The half-pixel offsets make the one-pixel outline fall on whole pixels when the centre has
    // whole coordinates, as it does for a file row.
    g.drawRoundedRectangle (centre.x - 4.5f, centre.y - 5.5f, 9.0f, 12.0f, 1.5f, 1.0f);
}
} // namespace

// The scheme is built by a free function because it is needed before any part of this object
// exists. The base constructor fills in colours from it, so the calls below must come afterwards
// to take effect.
WidgetLook::WidgetLook() : juce::LookAndFeel_V4 (paletteAsScheme())
{
    setColour (juce::TextEditor::highlightColourId, pal().amber.withAlpha (juce::uint8 { 0x4c }));
    setColour (juce::TextEditor::focusedOutlineColourId, pal().amber);
    setColour (juce::PopupMenu::headerTextColourId, pal().dim);
    setColour (juce::ComboBox::arrowColourId, pal().dim);
    setColour (juce::ScrollBar::thumbColourId, pal().faint);
    setColour (juce::AlertWindow::backgroundColourId, pal().panel);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, pal().well);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, pal().dim);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, pal().well);
}

juce::Typeface::Ptr WidgetLook::getTypefaceForFont (const juce::Font& font)
{
    // Only the default face is swapped. A font that names another face keeps it, and of the
    // default font's style just the boldness is carried over.
    const auto isDefaultFace = font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName();
    return juce::LookAndFeel_V4::getTypefaceForFont (isDefaultFace ? uiFont (font.getHeight(), font.isBold()) : font);
}

juce::Font WidgetLook::getPopupMenuFont()
{
    return uiFont (14.0f);
}

void WidgetLook::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& width, int& height)
{
    height = isSeparator ? 9 : 25;
    // The margin grows with the row: text 100 wide in a row of 25 asks for 150. The text must be
    // measured in the menu's own font, or long items would not fit.
    width = juce::roundToInt (textWidth (getPopupMenuFont(), text)) + 2 * height;
}

void WidgetLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (pal().raised);
    g.setColour (pal().line.brighter (0.12f));
    g.drawRect (0, 0, width, height);
}

juce::Font WidgetLook::getComboBoxFont (juce::ComboBox&)
{
    return uiFont (13.5f);
}

juce::Rectangle<int> WidgetLook::getTooltipBounds (const juce::String& text, juce::Point<int> pointer,
                                                   juce::Rectangle<int> screen)
{
    const auto layout = layOutTooltip (text);
    const auto width = juce::roundToInt (layout.getWidth()) + 2 * tooltipPadding.x;
    const auto height = juce::roundToInt (layout.getHeight()) + 2 * tooltipPadding.y;

    // On the side of the pointer that has more room.
    const auto x = pointer.x > screen.getCentreX() ? pointer.x - width - 12 : pointer.x + 24;
    const auto y = pointer.y > screen.getCentreY() ? pointer.y - height - 6 : pointer.y + 6;
    // A tooltip that would still stick out past an edge is moved back onto the screen.
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (screen);
}

void WidgetLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // The window is opaque, so rounded corners would show whatever was last in its buffer.
    g.fillAll (pal().raised);
    g.setColour (pal().amberDeep);
    g.drawRect (0, 0, width, height);
    layOutTooltip (text).draw (
        g, juce::Rectangle<int> (width, height).reduced (tooltipPadding.x, tooltipPadding.y).toFloat());
}

int WidgetLook::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    // The 36 leaves 18 pixels on each side of the caption. The front tab's underline is inset by
    // 12, so at this width it runs 6 pixels past the text at both ends.
    return juce::roundToInt (textWidth (tabFont(), button.getButtonText())) + 36;
}

void WidgetLook::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool mouseOver, bool)
{
    const auto front = button.isFrontTab();
    auto area = button.getLocalBounds();

    drawTextLine (g, area, button.getButtonText(), front || mouseOver ? pal().text : pal().dim, tabFont(),
                  juce::Justification::centred);

    if (front)
    {
        g.setColour (pal().amber);
        g.fillRect (area.removeFromBottom (2).reduced (12, 0));
    }
}

void WidgetLook::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics& g, int width, int height)
{
    g.setColour (pal().line);
    g.fillRect (0, height - 1, width, 1);
}

void WidgetLook::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline,
                                           juce::Image& cachedShadow)
{
    // The base version comes first for the sake of its shadow. It also fills the box in its own
    // way, which the opaque panel fill then covers.
    juce::LookAndFeel_V4::drawCallOutBoxBackground (box, g, outline, cachedShadow);
    g.setColour (pal().panel);
    g.fillPath (outline);
    g.setColour (pal().amberDeep);
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

// The file chooser asks its questions through this.
juce::AlertWindow* WidgetLook::createAlertWindow (const juce::String& title, const juce::String& message,
                                                  const juce::String& button1, const juce::String& button2,
                                                  const juce::String& button3, juce::MessageBoxIconType icon,
                                                  int numButtons, juce::Component* associated)
{
    juce::StringArray buttons { button1, button2, button3 };
    // The caller passes three captions whatever the count, so the surplus is cut here. With two
    // buttons, entries 0 and 1 stay. The second argument is a number to remove and may exceed what
    // is left, because StringArray stops at its end.
    buttons.removeRange (numButtons, buttons.size());
    // The caller takes ownership of the box. The fifth argument is the index of the last button
    // kept, so 1 for two buttons.
    return new AlertBox (icon, title, message, buttons, numButtons - 1, associated);
}

int WidgetLook::getAlertWindowButtonHeight()
{
    return AlertBox::buttonHeight;
}

juce::Font WidgetLook::getAlertWindowTitleFont()
{
    return AlertBox::titleFont();
}

juce::Font WidgetLook::getAlertWindowMessageFont()
{
    return AlertBox::messageFont();
}

// The file chooser has no title bar, and would otherwise melt into the window behind it.
void WidgetLook::drawResizableWindowBorder (juce::Graphics& g, int width, int height,
                                            const juce::BorderSize<int>& border, juce::ResizableWindow&)
{
    g.setColour (pal().amberDeep);
    // A window with an empty border gets a thickness of 0, which draws nothing.
    g.drawRect (0, 0, width, height, border.isEmpty() ? 0 : 1);
}

void WidgetLook::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                     const juce::String& name, juce::Image*, const juce::String& size,
                                     const juce::String& time, bool isFolder, bool selected, int,
                                     juce::DirectoryContentsDisplayComponent&)
{
    if (selected)
        g.fillAll (pal().amberDeep);

    // The row is cut up as it is drawn: the icon from the left, then the details from the right,
    // and the name gets the remainder. Changing the order of the cuts moves the columns.
    auto row = juce::Rectangle<int> (width, height).withTrimmedRight (8);
    drawFileIcon (g, row.removeFromLeft (30).getCentre().toFloat(), isFolder);

    // Narrow rows and folders give the name the whole row. In a row 500 wide, a file's name has
    // 276 pixels left after the margin, the icon and both details.
    if (constexpr auto widthForDetails = 450; ! isFolder && width > widthForDetails)
    {
        const auto colour = selected ? pal().text : pal().dim;
        // The time is cut off first, so it stands at the far right with the size to its left.
        drawTextLine (g, row.removeFromRight (116), time, colour, uiFont (11.5f), juce::Justification::centredRight);
        drawTextLine (g, row.removeFromRight (70), size, colour, uiFont (11.5f), juce::Justification::centredRight);
    }

    g.setColour (pal().text);
    g.setFont (uiFont (13.5f));
    g.drawText (name, row, juce::Justification::centredLeft, true);
}
} // namespace bv
