#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace bv
{
class Keymap;

/** The content of the settings window. The device manager and the key map must outlive it. */
class SettingsPane : public juce::TabbedComponent
{
public:
    enum Tab
    {
        audio,
        shortcuts,
        about
    };

    SettingsPane (juce::AudioDeviceManager&, std::function<double()> inputSecondsBehind, Keymap&,
                  std::function<void()> onKeysChanged, int tabToShow);
};
} // namespace bv
