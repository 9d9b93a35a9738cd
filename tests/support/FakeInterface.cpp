/*
 * Poses as an audio driver in memory: the device type creates devices, and audio passes through
 * the one started last. Devices keep no playing state of their own. Starting one stores it and its
 * callback in the FakeInterface, and it counts as playing while it is the stored one. run() then
 * feeds that callback block by block on the calling thread until the input ends or the device
 * stops. Devices and types refer back to the FakeInterface, so it must outlive them.
 */
#include "support/FakeInterface.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bv::test
{
namespace
{
juce::StringArray channelNames (const juce::String& prefix, int count)
{
    juce::StringArray names;

    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));

    return names;
}

template <typename Value>
Value offeredOrDefault (const juce::Array<Value>& offered, Value wanted)
{
    // With the default rates a wish for 48000 is granted, while 96000 gives 44100, the first. An
    // empty list gives 0.
    return offered.contains (wanted) ? wanted : offered.getFirst();
}
} // namespace

class FakeInterface::Device final : public juce::AudioIODevice
{
public:
    // An empty name means that this side is absent and has no channels. The channel counts are
    // fixed here, while the lists of rates and buffer sizes are read from the owner at each call.
    Device (FakeInterface& ownerToUse, const juce::String& outputName, const juce::String& inputName)
        : AudioIODevice (outputName.isNotEmpty() ? outputName : inputName, ownerToUse.driverName),
          owner (ownerToUse),
          numInputs (inputName.isEmpty() ? 0 : owner.inputChannels),
          numOutputs (outputName.isEmpty() ? 0 : owner.outputChannels)
    {
    }

    ~Device() override { close(); }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double wantedRate,
                       int wantedBufferSize) override
    {
        // Reopening ends a run first, so the old callback hears of the stop before the format
        // changes.
        close();
        // Bits beyond the channels that exist are dropped: a mask of 1111 on two inputs leaves 11.
        activeInputs = inputs.getBitRange (0, numInputs);
        activeOutputs = outputs.getBitRange (0, numOutputs);
        rate = offeredOrDefault (owner.rates, wantedRate);
        bufferSize = offeredOrDefault (owner.bufferSizes, wantedBufferSize);
        opened = owner.openError.isEmpty();
        return owner.openError;
    }

    void close() override
    {
        stop();
        opened = false;
    }

    void start (juce::AudioIODeviceCallback* callbackToRun) override
    {
        // The callback prepares before it is stored, so on a first start isRunning() is still
        // false during this call.
        callbackToRun->audioDeviceAboutToStart (this);
        owner.device = this;
        owner.callback = callbackToRun;
    }

    void stop() override
    {
        if (isPlaying())
            owner.announceStop();
    }

    bool isOpen() override { return opened; }
    bool isPlaying() override { return owner.device == this; }
    juce::String getLastError() override { return {}; }

    juce::StringArray getInputChannelNames() override { return channelNames ("Input ", numInputs); }
    juce::StringArray getOutputChannelNames() override { return channelNames ("Output ", numOutputs); }
    juce::Array<double> getAvailableSampleRates() override { return owner.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return owner.bufferSizes; }
    int getDefaultBufferSize() override { return owner.bufferSizes.getFirst(); }

    double getCurrentSampleRate() override { return rate; }
    int getCurrentBufferSizeSamples() override { return bufferSize; }
    int getCurrentBitDepth() override { return 24; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    int getInputLatencyInSamples() override { return bufferSize; }
    int getOutputLatencyInSamples() override { return bufferSize; }

private:
    FakeInterface& owner;
    const int numInputs, numOutputs;
    juce::BigInteger activeInputs, activeOutputs;
    double rate = 0.0;
    int bufferSize = 0;
    bool opened = false;
};

class FakeInterface::DeviceType final : public juce::AudioIODeviceType
{
public:
    explicit DeviceType (FakeInterface& ownerToUse) : AudioIODeviceType (ownerToUse.driverName), owner (ownerToUse) { }

    void scanForDevices() override { }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    int getDefaultDeviceIndex (bool) const override { return 0; }

    juce::StringArray getDeviceNames (bool wantInputs) const override
    {
        return wantInputs ? owner.inputNames : owner.outputNames;
    }

    int getIndexOfDevice (juce::AudioIODevice* wanted, bool asInput) const override
    {
        return wanted == nullptr ? -1 : getDeviceNames (asInput).indexOf (wanted->getName());
    }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        return new Device (owner, outputName, inputName);
    }

private:
    FakeInterface& owner;
};

std::unique_ptr<juce::AudioIODeviceType> FakeInterface::makeDeviceType()
{
    return std::make_unique<DeviceType> (*this);
}

Audio FakeInterface::run (const Audio& input, const std::function<void()>& afterEachBlock)
{
    if (! isRunning())
        throw std::logic_error ("The fake interface is not running.");

    const auto length = input.getNumSamples();
    const auto blockSize = device->getCurrentBufferSizeSamples();
    const auto numInputs = device->getActiveInputChannels().countNumberOfSetBits();
    const auto numOutputs = device->getActiveOutputChannels().countNumberOfSetBits();

    Audio allInputs (input), output (numOutputs, length);
    // Drops surplus channels and clears added ones, on a copy, so the caller's input stays as it
    // was.
    allInputs.setSize (numInputs, length, true, true);
    output.clear();

    // At 512 samples a block, 1100 samples go as 512, 512 and 76. The callback or afterEachBlock
    // may stop the device, which ends the loop and leaves the rest of the output silent.
    for (int start = 0; start < length && isRunning(); start += blockSize)
    {
        const auto n = std::min (blockSize, length - start);
        // Both buffers only point into the larger ones, so the callback writes straight into the
        // output.
        Audio in (allInputs.getArrayOfWritePointers(), numInputs, start, n);
        Audio out (output.getArrayOfWritePointers(), numOutputs, start, n);
        callback->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), numInputs,
                                                    out.getArrayOfWritePointers(), numOutputs, n, {});

        if (afterEachBlock)
            afterEachBlock();
    }

    return output;
}

void FakeInterface::announceStop()
{
    // Both pointers are cleared before the callback is told, so a stop() made from within
    // audioDeviceStopped() finds nothing playing and does not report twice.
    device = nullptr;

    if (auto* running = std::exchange (callback, nullptr))
        running->audioDeviceStopped();
}
} // namespace bv::test
