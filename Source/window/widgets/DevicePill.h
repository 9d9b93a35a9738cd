#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
class Recorder;

/** Names the input and the output in use, with a lamp that lights while input 1 hears anything. */
class DevicePill : public juce::Component
{
public:
    explicit DevicePill (const Recorder&);

    /** Reads the devices again. `openingError` is shown in place of the input while none is open. */
    void refreshDevices (const juce::String& openingError);

    /** Costs nothing unless the lamp changes. */
    void refreshLamp();

    const juce::String& inputName() const noexcept { return devices.input; }
    bool inputIsBuiltIn() const noexcept { return devices.inputBuiltIn; }

    void paint (juce::Graphics&) override;

private:
    struct Devices
    {
        juce::String input, output;
        bool inputBuiltIn = false;
        bool open = false;

        bool operator== (const Devices&) const = default;
    };

    juce::Rectangle<int> innerArea() const { return getLocalBounds().reduced (12, 6); }

    const Recorder& recorder;
    Devices devices;
    juce::Colour lampColour;
};
} // namespace bv
