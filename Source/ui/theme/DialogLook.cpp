/*
 * Sets the framework's dark look to the palette's colours, creates the alert windows and draws the
 * file browser's rows. createAlertWindow() trims the captions and passes the rest to an AlertBox,
 * and the getters return that box's own button height and fonts, so whoever asks the look gets the
 * measures that the box uses. The drawing methods work from their arguments and the palette, and
 * keep nothing between calls.
 */
#include "ui/theme/DialogLook.h"

#include "ui/theme/AlertBox.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
void drawFileIcon (juce::Graphics& g, juce::Point<float> centre, bool isFolder)
{
    if (isFolder)
    {
        g.setColour (pal().bronze);
        // The tab ends 2 pixels below the top of the body, so the two shapes join into one folder.
        g.fillRoundedRectangle (centre.x - 7.0f, centre.y - 6.0f, 6.0f, 4.0f, 1.0f);
        g.fillRoundedRectangle (centre.x - 7.0f, centre.y - 4.0f, 14.0f, 10.0f, 1.5f);
        return;
    }

    g.setColour (pal().dim);
    g.drawRoundedRectangle (centre.x - 4.5f, centre.y - 5.5f, 9.0f, 12.0f, 1.5f, 1.0f);
}
} // namespace

DialogLook::DialogLook() : juce::LookAndFeel_V4 (getDarkColourScheme())
{
    // The base constructor has already filled in its scheme, so these entries replace its colours.
    // The palette is read once here, whereas the drawing methods read it at each call.
    setColour (juce::AlertWindow::backgroundColourId, pal().panel);
    setColour (juce::ListBox::backgroundColourId, pal().well);
    setColour (juce::ListBox::outlineColourId, pal().line);
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, pal().well);
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, pal().dim);
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, pal().well);
}

// The file chooser asks its questions through this.
juce::AlertWindow* DialogLook::createAlertWindow (const juce::String& title, const juce::String& message,
                                                  const juce::String& button1, const juce::String& button2,
                                                  const juce::String& button3, juce::MessageBoxIconType icon,
                                                  int numButtons, juce::Component* associated)
{
    juce::StringArray buttons { button1, button2, button3 };
    // Three captions arrive whatever the number of buttons. For two buttons the range begins at
    // index 2, and removeRange() stops at the end of the array although the count given is 3.
    buttons.removeRange (numButtons, buttons.size());
    // The last button is the fallback, which keeps the framework's numbering: a single button
    // reports 0, two report 1 and 0, three report 1, 2 and 0.
    return new AlertBox (icon, title, message, buttons, numButtons - 1, associated);
}

int DialogLook::getAlertWindowButtonHeight()
{
    return AlertBox::buttonHeight;
}

juce::Font DialogLook::getAlertWindowTitleFont()
{
    return AlertBox::titleFont();
}

juce::Font DialogLook::getAlertWindowMessageFont()
{
    return AlertBox::messageFont();
}

// The file chooser has no title bar, and would otherwise melt into the window behind it.
void DialogLook::drawResizableWindowBorder (juce::Graphics& g, int width, int height,
                                            const juce::BorderSize<int>& border, juce::ResizableWindow&)
{
    g.setColour (pal().amberDeep);
    // A window with an empty border gets a line of no thickness, so nothing is drawn.
    g.drawRect (0, 0, width, height, border.isEmpty() ? 0 : 1);
}

void DialogLook::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                     const juce::String& name, juce::Image*, const juce::String& size,
                                     const juce::String& time, bool isFolder, bool selected, int,
                                     juce::DirectoryContentsDisplayComponent&)
{
    if (selected)
        g.fillAll (pal().amberDeep);

    auto row = juce::Rectangle<int> (width, height).withTrimmedRight (8);
    drawFileIcon (g, row.removeFromLeft (30).getCentre().toFloat(), isFolder);

    // Folders and narrow rows leave the details out, so the name has the whole row.
    if (constexpr auto widthForDetails = 450; ! isFolder && width > widthForDetails)
    {
        const auto colour = selected ? pal().text : pal().dim;
        // The time is cut off first and so stands at the far right, with the size to its left. In
        // a row 600 wide the name keeps 600 - 8 - 30 - 116 - 70 = 376 pixels.
        drawTextLine (g, row.removeFromRight (116), time, colour, uiFont (11.5f), juce::Justification::centredRight);
        drawTextLine (g, row.removeFromRight (70), size, colour, uiFont (11.5f), juce::Justification::centredRight);
    }

    g.setColour (pal().text);
    g.setFont (uiFont (13.5f));
    g.drawText (name, row, juce::Justification::centredLeft, true);
}
} // namespace bv
