#include "window/MainComponent.h"

#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"
#include "ui/theme/Theme.h"

namespace bv
{
namespace
{
constexpr int bottomBarHeight = 76;
constexpr int transportRowHeight = 104;
constexpr int sideMargin = 20;
constexpr int buttonHeight = 44;
constexpr int iconSize = 34;

/** Hands out slots from the two ends of a row. In a narrow window a control with no room is hidden, since a click meant
    for one button must never land on another; the menus still have its command.
*/
struct Row
{
    /** The last to get any room runs on into the row's margin. */
    void placeLeft (juce::Component& control, int width, int gapAfter, int height = buttonHeight)
    {
        control.setVisible (! area.isEmpty());
        control.setBounds (area.removeFromLeft (width).withWidth (width).withSizeKeepingCentre (width, height));
        area.removeFromLeft (gapAfter);
    }

    void placeRight (juce::Component& control, int width, int gapAfter, int height = buttonHeight)
    {
        control.setVisible (area.getWidth() >= width);
        control.setBounds (area.removeFromRight (width).withSizeKeepingCentre (width, height));
        area.removeFromRight (gapAfter);
    }

    juce::Rectangle<int> area;
};
} // namespace

void MainComponent::resized()
{
    auto area = getLocalBounds();
    header.setBounds (area.removeFromTop (Header::height));

    Row headerRow { header.getBounds().withTrimmedRight (sideMargin) };
    headerRow.placeRight (gearButton, iconSize, 4, iconSize);
    headerRow.placeRight (helpButton, iconSize, 0, iconSize);

    layOutBottomBar (area.removeFromBottom (bottomBarHeight));
    layOutTransportRow (area.removeFromBottom (transportRowHeight));
    meterStrip.setBounds (area.removeFromRight (MeterStrip::width));
    waveView.setBounds (area.reduced (18));

    if (stripPanel != nullptr)
        stripPanel->setBounds (getLocalBounds().removeFromBottom (StripPanel::height));

    if (exportPanel != nullptr)
    {
        exportPanel->setBounds (getLocalBounds().removeFromBottom (ExportPanel::height));

        // It is a little too low to cover these, and their tops would show above it.
        recordButton.setVisible (false);
        preRollKnob.setVisible (false);
    }
}

void MainComponent::showPanel (juce::Component& panel)
{
    addAndMakeVisible (panel);
    resized();
    refresh();

    // The pointer is now over the panel, and the tooltip of the button that opened it should go.
    juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

void MainComponent::layOutTransportRow (juce::Rectangle<int> area)
{
    Row row { area.reduced (sideMargin, 18).withTrimmedRight (92) };
    row.placeLeft (recordButton, 56, 14, 56);
    row.placeLeft (transportButton, 44, 10 + TransportClock::width);
    row.placeLeft (punchButton, 150, 8);
    row.placeLeft (preRollKnob, 76, 14, 52);
    row.placeLeft (undoButton, 64, 4);
    row.placeLeft (redoButton, 64, 14);
    row.placeLeft (deleteButton, 80, 4);
    row.placeLeft (selectAllButton, 96, 0);
    row.placeRight (openButton, 80, 8);
    row.placeRight (saveButton, 80, 0);

    clock.setBounds (transportButton.getRight() + 18, transportButton.getY() - 6, TransportClock::width,
                     TransportClock::height);
}

void MainComponent::layOutBottomBar (juce::Rectangle<int> area)
{
    Row row { area.reduced (sideMargin, 12) };
    const auto readoutWidth = std::max (row.area.getWidth() - 604, StatusReadout::narrowestWidth);
    row.placeRight (exportButton, 108, 10);
    row.placeRight (masterButton, 104, 8);
    row.placeRight (testButton, 84, 8);
    readout.setBounds (row.area.removeFromLeft (readoutWidth));
}

void MainComponent::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    setVerticalGradient (g, area.toFloat(), pal().panel, pal().window);
    g.fillRect (area);

    const auto bottomBar = area.removeFromBottom (bottomBarHeight);
    setVerticalGradient (g, bottomBar.toFloat(), juce::Colour (0xff1b1c21), juce::Colour (0xff131419));
    g.fillRect (bottomBar);

    g.setColour (pal().line);
    g.fillRect (bottomBar.withHeight (1));
    g.fillRect (area.removeFromBottom (transportRowHeight).withHeight (1));
}

void MainComponent::paintOverChildren (juce::Graphics& g)
{
    if (! dragHover)
        return;

    g.fillAll (pal().amber.withAlpha (0.1f));
    g.setColour (pal().amber);
    g.drawRoundedRectangle (getLocalBounds().reduced (6).toFloat(), 12.0f, 2.0f);
    drawTextLine (g, getLocalBounds(), "Drop a chapter here", pal().amber, uiFont (16.0f, true),
                  juce::Justification::centred);
}
} // namespace bv
