#pragma once

#include "support/TestAudio.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace bv::test
{
/** Audio hardware for a real juce::AudioDeviceManager. It has no thread: its blocks run on the caller's, so a device
    that dies without a word is simply one that the test stops running. It must outlive the manager.
*/
class FakeInterface
{
public:
    static constexpr auto typeName = "Fake";

    /** The driver that it poses as, as the manager lists it. */
    juce::String driverName = typeName;

    // What a device that is opened from now on offers. The first of each list is the default.
    juce::StringArray inputNames { "Studio Interface" };
    juce::StringArray outputNames { "Studio Interface" };
    int inputChannels = 2;
    int outputChannels = 2;
    juce::Array<double> rates { 44100.0, 48000.0 };
    juce::Array<int> bufferSizes { 512, 32, 64, 128, 256, 1024, 2048 };
    juce::String openError; ///< When not empty, opening fails with it.

    /** For AudioDeviceManager::addAudioDeviceType(). Added before initialise(), it is the manager's only type. */
    std::unique_ptr<juce::AudioIODeviceType> makeDeviceType();

    bool isRunning() const noexcept { return callback != nullptr; }

    /** Passes `input` through the running device, in blocks of its buffer size, and answers what came out. Inputs that
        `input` has no channel for are silent. `afterEachBlock` is the place for Recorder::catchUpWithDisk().
    */
    Audio run (const Audio& input, const std::function<void()>& afterEachBlock = {});

    /** Stops the running device, which tells its callback so. */
    void announceStop();

private:
    class Device;
    class DeviceType;

    juce::AudioIODevice* device = nullptr;
    juce::AudioIODeviceCallback* callback = nullptr;
};
} // namespace bv::test
