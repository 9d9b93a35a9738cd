/*
 * Opens an audio device for two inputs and two outputs, from saved XML if that yields a device and
 * from the defaults if not. Only the default path then adjusts the setup, first the choice of
 * device and then the sample rate, so that the rate is set on the device that was settled on.
 * savedStateOf produces the text that openAudioDevice takes.
 */
#include "window/DeviceOpening.h"

#include "operations/Acx.h"
#include "recorder/Rules.h"

#include <utility>

namespace bv
{
namespace
{
constexpr int channelsWanted = 2;
// Makes the manager count the setup as an explicit choice, so that createStateXml includes it.
constexpr bool asChosenDevice = true;

/** The output that belongs to the same box as the input, or else `current`. */
juce::String outputFor (const juce::String& input, const juce::AudioIODeviceType& type, juce::String current)
{
    if (! type.hasSeparateInputsAndOutputs())
        return input;

    for (const auto& output : type.getDeviceNames (false))
        if (output.isNotEmpty() && (output.contains (input) || input.contains (output)))
            current = output;

    return current;
}

void preferAnInterface (juce::AudioDeviceManager& manager)
{
    auto* type = manager.getCurrentDeviceTypeObject();
    auto setup = manager.getAudioDeviceSetup();

    // An input that is named and not built in is kept as it is.
    if (type == nullptr || (setup.inputDeviceName.isNotEmpty() && ! looksBuiltIn (setup.inputDeviceName)))
        return;

    // JUCE requires a scan before the device names are asked for.
    type->scanForDevices();
    setup.inputDeviceName = preferredInput (type->getDeviceNames (true));

    if (setup.inputDeviceName.isEmpty())
        return;

    setup.outputDeviceName = outputFor (setup.inputDeviceName, *type, setup.outputDeviceName);
    // A channel selection made for the former device need not suit the new one.
    setup.useDefaultInputChannels = setup.useDefaultOutputChannels = true;
    manager.setAudioDeviceSetup (setup, asChosenDevice);
}

void preferTheDeliveryRate (juce::AudioDeviceManager& manager)
{
    auto setup = manager.getAudioDeviceSetup();

    // Writes the wanted rate and compares the old one in a single step; the device is not set up
    // again when the rate was right already.
    if (std::exchange (setup.sampleRate, acx::sampleRate) != acx::sampleRate)
        manager.setAudioDeviceSetup (setup, asChosenDevice);
}
} // namespace

juce::String openAudioDevice (juce::AudioDeviceManager& manager, const juce::String& savedState)
{
    if (const auto xml = juce::parseXML (savedState))
    {
        constexpr bool defaultDeviceOnFailure = true;
        const auto error = manager.initialise (channelsWanted, channelsWanted, xml.get(), defaultDeviceOnFailure);

        // The error can come with a working device, when the saved one failed and the manager fell
        // back to a default. With no device at all, the defaults are tried below and their error
        // is the one answered.
        if (manager.getCurrentAudioDevice() != nullptr)
            return error;
    }

    const auto error = manager.initialiseWithDefaultDevices (channelsWanted, channelsWanted);
    preferAnInterface (manager);
    preferTheDeliveryRate (manager);
    return error;
}

juce::String savedStateOf (const juce::AudioDeviceManager& manager)
{
    const auto xml = manager.createStateXml();
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().singleLine()) : juce::String();
}
} // namespace bv
