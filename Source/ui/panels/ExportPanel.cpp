/*
 * Runs the export strip as three states, each with its own controls and painting. enter() is the
 * one place that changes the state, and it shows or hides the controls to match, while paint()
 * picks the header and body for it. The owner moves the panel along with showChoices(),
 * showExporting() and showResult(), and feeds setProgress() in between. The controls themselves
 * hold the choices, and settings() reads them afresh at each call.
 */
#include "ui/panels/ExportPanel.h"

#include "ui/panels/AcxCards.h"
#include "ui/panels/PanelParts.h"
#include "ui/theme/LookAndFeel.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace bv
{
namespace
{
constexpr ExportSettings defaults;
// These are positions in the channel switch's list of options, so they must follow the order
// "Mono", "Stereo" given in the constructor.
constexpr int monoOption = 0;
constexpr int stereoOption = 1;
} // namespace

ExportPanel::ExportPanel()
    : headKnob ("Head", 0.5, 1.0, defaults.head, " s", 2),
      tailKnob ("Tail", 1.0, 5.0, defaults.tail, " s", 2),
      headAndTailModule ("Add/Trim head and tail", false),
      formatSwitch ("Format", { "WAV 24", "WAV 32f", "MP3 320", "MP3 256", "MP3 192" }, defaults.format),
      channelsSwitch ("Channels", { "Mono", "Stereo" }, monoOption)
{
    headAndTailModule.add (headKnob);
    headAndTailModule.add (tailKnob);
    addAndMakeVisible (headAndTailModule);

    formatSwitch.setTooltip ("WAV for a master, MP3 for a proof");
    // The header shows the planned file name, whose extension follows the format.
    formatSwitch.onChange = [this] { repaint (panel::headerOf (getLocalBounds())); };
    addAndMakeVisible (formatSwitch);

    channelsSwitch.setTooltip ("ACX wants mono unless the book was recorded in stereo");
    addAndMakeVisible (channelsSwitch);

    panel::addButton (*this, exportButton, "Export", onExport);
    panel::addButton (*this, cancelButton, "Cancel", onCancel);
    panel::addButton (*this, okButton, "OK", onDone);
    makeAccentButton (exportButton);
    makeAccentButton (okButton);

    // The state is already choosing, but enter() must still run to set which controls are visible,
    // OK being hidden until the end.
    showChoices();
}

void ExportPanel::setChapterName (const juce::String& name)
{
    chapterName = name;
    repaint();
}

void ExportPanel::setSettings (const ExportSettings& settings)
{
    formatSwitch.setSelected (settings.format);
    channelsSwitch.setSelected (settings.mono ? monoOption : stereoOption);
    headKnob.setValue (settings.head);
    tailKnob.setValue (settings.tail);
    repaint();
}

ExportSettings ExportPanel::settings() const
{
    // Switching the module off leaves the knobs' own values alone, so they count again once it is
    // back on.
    return { .format = formatSwitch.selected,
             .mono = channelsSwitch.selected == monoOption,
             .head = headAndTailModule.on ? headKnob.value : 0.0,
             .tail = headAndTailModule.on ? tailKnob.value : 0.0 };
}

void ExportPanel::showChoices()
{
    enter (State::choosing);
}

void ExportPanel::showExporting()
{
    // Cleared before the state changes, so a second export does not start with the bar where the
    // first one ended.
    fractionDone = 0.0;
    enter (State::exporting);
}

void ExportPanel::setProgress (double fraction)
{
    constexpr double smallestVisibleChange = 0.002;
    const auto wanted = std::clamp (fraction, 0.0, 1.0);

    // Compared with the last fraction accepted, not the last one offered, so small moves add up:
    // from 0.5, a call with 0.501 is dropped and one with 0.503 is drawn. Calls in the other
    // states are ignored, so a late tick changes nothing.
    if (currentState == State::exporting && std::abs (wanted - fractionDone) >= smallestVisibleChange)
    {
        fractionDone = wanted;
        repaint (panel::bodyOf (getLocalBounds()));
    }
}

void ExportPanel::showResult (const AcxResult& measured, const juce::File& exported)
{
    measurement = measured;
    exportedFile = exported;
    enter (State::finished);
}

void ExportPanel::enter (State newState)
{
    currentState = newState;

    // While exporting, neither this group nor OK is visible, so the strip then offers no button at
    // all.
    for (auto* choice : std::initializer_list<Component*> { &formatSwitch, &channelsSwitch, &headAndTailModule,
                                                            &exportButton, &cancelButton })
        choice->setVisible (currentState == State::choosing);

    okButton.setVisible (currentState == State::finished);
    repaint();
}

//======================================================================================================================
void ExportPanel::resized()
{
    constexpr int buttonHeight = 40;
    constexpr int optionWidth = 66;
    constexpr int switchHeight = 46;
    constexpr int gap = 16;
    constexpr int roomForModule = 270;
    constexpr int narrowestFormat = 300;
    constexpr int narrowestModule = 190;

    auto body = panel::bodyOf (getLocalBounds());
    auto buttons = body.removeFromRight (200);

    exportButton.setBounds (buttons.removeFromRight (96).withSizeKeepingCentre (96, buttonHeight));
    // Export and OK can share a place because no state shows both.
    okButton.setBounds (exportButton.getBounds());
    buttons.removeFromRight (8);
    cancelButton.setBounds (buttons.removeFromRight (88).withSizeKeepingCentre (88, buttonHeight));
    body.removeFromRight (gap);

    const auto formatWidth =
        std::clamp (body.getWidth() - roomForModule, narrowestFormat, optionWidth * formatSwitch.options.size());
    // Two switches of 46 in a height of 100 leave 8 between them.
    auto switches = body.removeFromLeft (formatWidth).withSizeKeepingCentre (formatWidth, 100);

    formatSwitch.setBounds (switches.removeFromTop (switchHeight));
    channelsSwitch.setBounds (
        switches.removeFromBottom (switchHeight).withWidth (optionWidth * channelsSwitch.options.size()));
    body.removeFromLeft (gap);

    // In a narrow window the format matters more.
    headAndTailModule.setBounds (body.removeFromLeft (body.getWidth() >= narrowestModule ? 250 : 0));
}

void ExportPanel::paint (juce::Graphics& g)
{
    panel::paintBackground (g, getLocalBounds());

    // Built from the current choices at each paint. The finished state shows the name of the file
    // that was exported instead.
    const auto plannedName = chapterName + settings().fileExtension();

    switch (currentState)
    {
        case State::choosing: paintHeader (g, "Export", 70, plannedName); break;

        case State::exporting:
            paintHeader (g, "Exporting", 120, plannedName);
            paintProgress (g);
            break;

        case State::finished:
            paintHeader (g, acx::verdict (measurement), 320, exportedFile.getFileName());
            paintCards (g);
            break;
    }
}

void ExportPanel::paintHeader (juce::Graphics& g, const juce::String& title, int titleWidth,
                               const juce::String& fileName) const
{
    auto header = panel::headerOf (getLocalBounds());

    // The title is placed first, and the file name then goes into the header rectangle as that
    // call leaves it.
    panel::paintTitle (g, header, title, titleWidth);
    panel::drawFittedLine (g, header, fileName, pal().dim, uiFont (12.0f));
}

void ExportPanel::paintProgress (juce::Graphics& g) const
{
    constexpr float corner = 9.0f;
    constexpr float narrowestFillPixels = 4.0f;

    const auto row = panel::bodyOf (getLocalBounds()).withHeight (18);
    const auto track = row.withY (44).toFloat();
    // At 0.25 a track 400 wide is filled for 100 pixels. The corner of 9 is half the track's
    // height of 18, which makes the ends fully round; a sliver of 4 pixels or less is not drawn.
    const auto filled = track.withWidth (track.getWidth() * static_cast<float> (fractionDone));

    g.setColour (pal().well);
    g.fillRoundedRectangle (track, corner);

    if (filled.getWidth() > narrowestFillPixels)
    {
        setVerticalGradient (g, track, pal().amber.brighter (0.1f), pal().amber.darker (0.12f));
        g.fillRoundedRectangle (filled, corner);
    }

    g.setColour (pal().line);
    g.drawRoundedRectangle (track.reduced (0.5f), corner, 1.0f);
    panel::drawFittedLine (g, row.withY (70), juce::String (std::lround (fractionDone * 100.0)) + "%", pal().dim,
                           monoFont (12.0f));
}

void ExportPanel::paintCards (juce::Graphics& g) const
{
    // Keeps the cards clear of the OK button, which is 96 wide at the right end of the body.
    constexpr int roomForOk = 120;
    const auto row =
        panel::bodyOf (getLocalBounds()).withTrimmedRight (roomForOk).withTrimmedTop (18).withTrimmedBottom (2);

    paintAcxCards (g, row, acxCardsFor (measurement));
}
} // namespace bv
