/*
 * Checks that the choice of input 1 is visible to the user and made once in the code. The device
 * panel is built for real and its child components are examined, while the recorder and the device
 * pill are checked by searching their source text. Those searches match literal code, so renaming
 * a variable they quote fails them even when the behaviour is the same.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/SourceText.h"
#include "ui/panels/DevicePanel.h"

// Only input 1 is ever recorded, so that choice is made in one place, and said wherever a narrator would look.

namespace bv::selftest
{
namespace
{
/** Listing the real devices would call on the sound server, whose library leaves files in the temporary folder. */
struct NoDevices : juce::AudioDeviceManager
{
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>&) override { }
};

void theDevicePanelSaysSo (Report& report)
{
    NoDevices devices;
    DevicePanel panel (devices);
    // Giving the panel a size makes it lay out its children; the positions compared below mean
    // nothing before that.
    panel.setSize (520, 300);

    const juce::Component* note = nullptr;
    juce::Rectangle<int> lowestBox;

    for (const auto* child : panel.getChildren())
    {
        if (const auto* label = dynamic_cast<const juce::Label*> (child);
            label != nullptr && label->getText() == "Records from input 1.")
            note = label;

        // Keeps the box furthest down, which is the one the note has to sit under.
        if (dynamic_cast<const juce::ComboBox*> (child) != nullptr && child->getY() > lowestBox.getY())
            lowestBox = child->getBounds();
    }

    report.check (note != nullptr && note->isVisible(), "the Audio tab: \"Records from input 1.\" is there");
    // The gap from the bottom of the box to the note may be 0 to 11 pixels, so a note that
    // overlaps the box fails as well. Without a note or a box the check fails before either
    // position is used.
    report.check (note != nullptr && ! lowestBox.isEmpty() && note->getX() == lowestBox.getX()
                      && juce::isPositiveAndBelow (note->getY() - lowestBox.getBottom(), 12),
                  "right below the Input box, lined up with it");
}

void theSourceSaysSo (Report& report)
{
    if (! sourcesAreAtHand (report))
        return;

    const auto recorder = SourceText::read ("recorder");
    const auto callback = recorder.methodText ("void Recorder::audioDeviceIOCallbackWithContext");
    // The order is looked for within the callback, but the assignment is counted through all of
    // the recorder's source, so a second place that chose an input would fail this.
    report.check (
        callback.hasInOrder (
            { "inputOne[0] = inputOne[1] = inputChannelData[0];", "processAtWorkRate (inputChannelData" })
            && recorder.count ("inputOne[0] =") == 1,
        "(read from source) input 1 is chosen once, at the top of the device callback, before the writer, the "
        "meters, monitoring or the rate converter sees the input");

    const auto pill = SourceText::read ("window", "DevicePill.cpp").between ("// Device pill.", "} // namespace bv");
    report.check (pill.hasInOrder ({ R"(const juce::String which ("input 1");)", R"(labelled (inRow, "IN")" })
                      && pill.contains ("recorder.levelDb (0) > -70.0f ? p.good : p.faint"),
                  "(read from source) the device pill names input 1 on its IN line, and its lamp still follows input "
                  "1's level");
}
} // namespace

void inputOneIsNamed (Report& report)
{
    theDevicePanelSaysSo (report);
    theSourceSaysSo (report);
}
} // namespace bv::selftest
