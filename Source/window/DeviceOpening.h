#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace bv
{
/** Opens the device that `savedState` (the manager's XML) names. Without one it opens the default devices at 44100 Hz,
    and moves to an interface if the default input is the computer's own microphone. Answers any error.
*/
juce::String openAudioDevice (juce::AudioDeviceManager&, const juce::String& savedState);

/** The setup that was last chosen, as one line of XML; empty when none has been. */
juce::String savedStateOf (const juce::AudioDeviceManager&);
} // namespace bv
