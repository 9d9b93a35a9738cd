/*
 * Shows and changes the setup of an audio device manager. A choice in a box or on the switch is
 * written to the manager, and refresh() then reads back what is really in force, so a refused
 * choice does not stay on display. Changes from elsewhere come in through the manager's change
 * message, which rebuilds the lists, and through a poll that catches what was not announced. The
 * readout is put together in paint() from values that refresh() and the poll have stored.
 */
#include "ui/panels/DevicePanel.h"

#include "platform/SoundServer.h"
#include "ui/panels/BufferSizes.h"
#include "ui/theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bv
{
namespace
{
constexpr auto pollIntervalMs = 750;
// A ComboBox uses 0 for no selection, so the ids start at 1 and the real devices follow from 2.
constexpr auto noDeviceId = 1;
constexpr auto sideMargin = 18;

// Compares whole names with their case. A driver outside this list is still offered when it is the
// current one.
bool isFitForRecording (const juce::String& driverName)
{
    return juce::StringArray { "ALSA", "JACK", "CoreAudio", "ASIO", "Windows Audio" }.contains (driverName);
}

void listDevices (juce::ComboBox& box, const juce::AudioIODeviceType* type, bool inputs)
{
    box.clear (juce::dontSendNotification);
    box.addItem ("<none>", noDeviceId);

    if (type != nullptr)
        box.addItemList (type->getDeviceNames (inputs), noDeviceId + 1);
}

void selectDevice (juce::ComboBox& box, const juce::String& name)
{
    auto id = noDeviceId;

    for (int i = 0; i < box.getNumItems() && id == noDeviceId; ++i)
        if (box.getItemText (i) == name)
            id = box.getItemId (i);

    box.setSelectedId (id, juce::dontSendNotification);
}

juce::String chosenDevice (const juce::ComboBox& box)
{
    return box.getSelectedId() > noDeviceId ? box.getText() : juce::String();
}

void paintRateNote (juce::Graphics& g, juce::Rectangle<int> strip)
{
    const auto box = strip.reduced (sideMargin, 6);
    drawOutlinedBox (g, box.toFloat(), 8.0f, pal().raised, pal().line);

    g.setColour (pal().dim);
    g.setFont (uiFont (11.0f));
    g.drawFittedText ("Sample rate dictated by interface, converted to either 44100 or 48000 upon export.",
                      box.reduced (10, 4), juce::Justification::centredLeft, 2);
}
} // namespace

DevicePanel::DevicePanel (juce::AudioDeviceManager& deviceManager, std::function<double()> secondsBehind)
    : manager (deviceManager),
      inputSecondsBehind (std::move (secondsBehind))
{
    addRow (driverLabel, driverBox, [this] { applyDriver(); });
    addRow (outputLabel, outputBox, [this] { applyDevices(); });
    addRow (inputLabel, inputBox, [this] { applyDevices(); });

    inputNote.setFont (uiFont (11.0f));
    inputNote.setColour (juce::Label::textColourId, pal().dim);
    inputNote.setBorderSize ({});
    addAndMakeVisible (inputNote);

    latencySwitch.onChange = [this] { applyLatency(); };
    addAndMakeVisible (latencySwitch);

    testButton.setWantsKeyboardFocus (false);
    testButton.onClick = [this] { manager.playTestSound(); };
    addAndMakeVisible (testButton);

    manager.addChangeListener (this);
    // Fills the boxes before the panel has a size. The setSize() below then runs resized() with
    // the real bounds.
    rebuild();
    startTimer (pollIntervalMs);
    setSize (520, 300);
}

// The timer stops itself when its base is destroyed, but the manager would keep a pointer to this
// listener.
DevicePanel::~DevicePanel()
{
    manager.removeChangeListener (this);
}

void DevicePanel::addRow (juce::Label& label, juce::ComboBox& box, std::function<void()> onChoice)
{
    label.setFont (uiFont (11.0f, true));
    label.setColour (juce::Label::textColourId, pal().dim);
    label.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (label);

    box.setColour (juce::ComboBox::backgroundColourId, pal().well);
    box.setColour (juce::ComboBox::outlineColourId, pal().line);
    box.setColour (juce::ComboBox::textColourId, pal().text);
    box.setColour (juce::ComboBox::arrowColourId, pal().dim);
    box.setWantsKeyboardFocus (false);
    box.onChange = std::move (onChoice);
    addAndMakeVisible (box);
}

void DevicePanel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    rebuild();
}

// A driver need not announce that its rate or buffer size was changed from outside.
void DevicePanel::timerCallback()
{
    // A refresh sets the selection of the boxes, so it waits while the user has a list open. The
    // next poll catches up.
    if (driverBox.isPopupActive() || inputBox.isPopupActive() || outputBox.isPopupActive())
        return;

    const auto setup = manager.getAudioDeviceSetup();
    auto summary = setup.inputDeviceName + "|" + setup.outputDeviceName + "|" + manager.getCurrentAudioDeviceType();

    if (auto* device = manager.getCurrentAudioDevice())
        summary << "|" << device->getCurrentSampleRate() << "|" << device->getCurrentBufferSizeSamples();

    // The exchange stores the new state and compares the old one with it. lastSeen starts empty
    // and a summary has at least two bars, so the first poll always refreshes. When the state has
    // changed, || skips the measurement here, and refresh() takes it instead.
    if (std::exchange (lastSeen, summary) != summary || measureTheInput())
        refresh();
}

// The lists come before refresh(), which can select only names that are already in them. The
// layout comes last, because listDrivers() may have shown or hidden the driver row.
void DevicePanel::rebuild()
{
    listDrivers();
    listDevices (inputBox, manager.getCurrentDeviceTypeObject(), true);
    listDevices (outputBox, manager.getCurrentDeviceTypeObject(), false);
    refresh();
    resized();
}

void DevicePanel::listDrivers()
{
    const auto& types = manager.getAvailableDeviceTypes();
    driverLabel.setVisible (types.size() > 1);
    driverBox.setVisible (types.size() > 1);
    driverBox.clear (juce::dontSendNotification);

    // The id is the place among all types plus one, and not among those listed. If the second of
    // three is left out, the third still has id 3, and applyDriver() finds it by taking 1 away.
    for (int i = 0; i < types.size(); ++i)
    {
        const auto& name = types[i]->getTypeName();
        const auto isCurrent = name == manager.getCurrentAudioDeviceType();

        // The current driver is listed in any case, or the box could not show what is in use.
        if (isCurrent || isFitForRecording (name))
            driverBox.addItem (name, i + 1);

        if (isCurrent)
            driverBox.setSelectedId (i + 1, juce::dontSendNotification);
    }
}

void DevicePanel::refresh()
{
    const auto setup = manager.getAudioDeviceSetup();
    selectDevice (inputBox, setup.inputDeviceName);
    selectDevice (outputBox, setup.outputDeviceName);

    auto* device = manager.getCurrentAudioDevice();
    bufferSize = device != nullptr ? device->getCurrentBufferSizeSamples() : 0;
    // The sound server is asked only when an ALSA device is open. In other cases nothing is added
    // to the readout.
    soundServerMs = device != nullptr && manager.getCurrentAudioDeviceType() == "ALSA"
                        ? soundServerHoldsMs (soundServerBehind (setup.outputDeviceName, false))
                        : 0;

    measureTheInput();

    // A buffer size that belongs to none of the choices gives -1, and the switch then keeps its
    // last position.
    if (const auto choice = latencyChoiceFor (bufferSize, offeredBufferSizes()); choice >= 0)
        latencySwitch.setSelected (choice);

    latencySwitch.setEnabled (device != nullptr);
    testButton.setEnabled (device != nullptr);
    repaint();
}

// A negative lag counts as 0, and so does a missing function. Lags of 0.0121 s and 0.0124 s both
// become 12, so going from one to the other is no change and causes no repaint.
bool DevicePanel::measureTheInput()
{
    // Whole milliseconds, so that the readout changes only when what it says does.
    const auto measured = inputSecondsBehind ? std::round (std::max (inputSecondsBehind(), 0.0) * 1000.0) : 0.0;
    return std::exchange (inputLateMs, measured) != measured;
}

void DevicePanel::applyDriver()
{
    // With nothing selected the id is 0 and the index -1, for which the array returns null, so the
    // driver stays as it is.
    if (const auto* type = manager.getAvailableDeviceTypes()[driverBox.getSelectedId() - 1])
        manager.setCurrentAudioDeviceType (type->getTypeName(), true);

    // Another driver has other devices, so the lists must be filled again and not just the
    // selection.
    rebuild();
}

void DevicePanel::applyDevices()
{
    // Starts from the setup in force, so that the fields not set here, such as the buffer size,
    // are passed on as they were.
    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = chosenDevice (inputBox);
    setup.outputDeviceName = chosenDevice (outputBox);
    // Channels that were picked for the previous device need not exist on the new one, so the
    // manager chooses the defaults.
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    manager.setAudioDeviceSetup (setup, true);
    refresh();
}

void DevicePanel::applyLatency()
{
    auto setup = manager.getAudioDeviceSetup();
    const auto target = latencyTargets[static_cast<std::size_t> (latencySwitch.selected)];
    // With 64, 160 and 480 on offer, Normal aims at 256 and gets 160, which is 96 away. If no
    // sizes are offered, the target itself is requested.
    setup.bufferSize = snapBufferSize (target, offeredBufferSizes());
    manager.setAudioDeviceSetup (setup, true);
    refresh();
}

juce::Array<int> DevicePanel::offeredBufferSizes() const
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr ? device->getAvailableBufferSizes() : juce::Array<int>();
}

juce::String DevicePanel::latencyText() const
{
    if (bufferSize < 1)
        return "no device open";

    auto samples = juce::String (bufferSize) + " samples";
    auto* device = manager.getCurrentAudioDevice();

    // bufferSize dates from the last refresh, and the device can have closed since then.
    if (device == nullptr)
        return samples;

    // Beyond the buffers that the device knows of, the sound server holds what it was asked to of the output, and
    // the input can be late by what was measured.
    const auto roundTrip = device->getInputLatencyInSamples() + device->getOutputLatencyInSamples() + 2 * bufferSize;
    // With a buffer of 480 at 48000 Hz and no further latency reported, two buffers are 960
    // samples or 20 ms. An input measured 5 ms late makes that 25. The lower bound of 1 avoids
    // dividing by a rate of zero.
    const auto ms = roundTrip * 1000.0 / std::max (device->getCurrentSampleRate(), 1.0) + soundServerMs + inputLateMs;

    if (ms <= 0.0)
        return samples;

    return juce::String::formatted ("about %g", ms) + juce::String::fromUTF8 (" ms behind your voice   ·   ") + samples;
}

void DevicePanel::paint (juce::Graphics& g)
{
    drawTextLine (g, readoutArea, latencyText(), pal().faint, uiFont (11.5f));
    paintRateNote (g, getLocalBounds().removeFromBottom (54));
}

void DevicePanel::resized()
{
    constexpr auto labelWidth = 92, labelGap = 12, rowHeight = 30, rowGap = 10;
    auto area = getLocalBounds().reduced (sideMargin, 14);

    // Each call takes 40 from the top, 30 for the row and 10 for the gap, so the order of the
    // calls is the order on screen.
    const auto nextRow = [&area] (juce::Label& label)
    {
        auto row = area.removeFromTop (rowHeight);
        area.removeFromTop (rowGap);
        label.setBounds (row.removeFromLeft (labelWidth));
        return row.withTrimmedLeft (labelGap);
    };

    // A hidden driver row takes no space, and the rows below move up by 40.
    if (driverBox.isVisible())
        driverBox.setBounds (nextRow (driverLabel));

    auto outputRow = nextRow (outputLabel);
    testButton.setBounds (outputRow.removeFromRight (64).withSizeKeepingCentre (58, 28));
    outputBox.setBounds (outputRow);

    inputBox.setBounds (nextRow (inputLabel));
    // Hangs 2 below the input box and is 16 high. The gap of 10 after the row and the 20 removed
    // next make room for it above the switch.
    inputNote.setBounds (inputBox.getX(), inputBox.getBottom() + 2, inputBox.getWidth(), 16);

    area.removeFromTop (20);
    area.removeFromLeft (labelWidth + labelGap);
    latencySwitch.setBounds (area.removeFromTop (rowHeight).removeFromLeft (3 * 62));

    area.removeFromTop (rowHeight + rowGap);
    // Kept for paint(), which draws the latency line here.
    readoutArea = area.removeFromTop (16);
}
} // namespace bv
