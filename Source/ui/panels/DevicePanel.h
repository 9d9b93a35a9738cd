#pragma once

#include "ui/controls/Segmented.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** The Audio tab of the settings: driver, output, input and monitoring latency.

    It changes the device manager and nothing else, and always shows what the manager has in force, also after a
    choice that could not be opened. The manager must outlive it.
*/
class DevicePanel : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    /** `secondsBehind`, when given, says how far the device's input has been measured to lag beyond its buffers. */
    explicit DevicePanel (juce::AudioDeviceManager&, std::function<double()> secondsBehind = {});
    ~DevicePanel() override;

    /** The line that says how far the monitoring lags. */
    juce::String latencyText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::ComboBox driverBox, inputBox, outputBox;
    Segmented latencySwitch { "MONITORING LATENCY", { "Fast", "Normal", "Safe" }, 1 };
    juce::TextButton testButton { "Test", "Play a tone through the output, to check it is the right one" };

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void addRow (juce::Label&, juce::ComboBox&, std::function<void()> onChoice);
    void rebuild();
    void listDrivers();
    void refresh();

    /** Reads the measured lag. Answers whether it has changed. */
    bool measureTheInput();

    void applyDriver();
    void applyDevices();
    void applyLatency();

    juce::Array<int> offeredBufferSizes() const;

    juce::AudioDeviceManager& manager;
    const std::function<double()> inputSecondsBehind;
    juce::Label driverLabel { {}, "Driver" }, inputLabel { {}, "Input" }, outputLabel { {}, "Output" };
    juce::Label inputNote { {}, "Records from input 1." };
    juce::Rectangle<int> readoutArea;
    int bufferSize = 0;       ///< Of the open device, or 0.
    int soundServerMs = 0;    ///< The output that a sound server holds beyond the device's buffers.
    double inputLateMs = 0.0; ///< The input that is late beyond them, as last measured.
    juce::String lastSeen;    ///< The device's state at the last poll.

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DevicePanel)
};
} // namespace bv
