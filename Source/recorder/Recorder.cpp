#include "recorder/Recorder.h"

#include "chapter/ChapterRate.h"
#include "platform/SoundServer.h"
#include "recorder/DeviceEdge.h"
#include "recorder/Player.h"
#include "recorder/PollingThread.h"
#include "recorder/TakeWriter.h"

#include <algorithm>

// The recorder and its device: preparing for one, and all that runs on its thread.

namespace bv
{
namespace
{
constexpr int blockSizeUntilPrepared = 512;

/** The narrator hears the input as it arrives, with no converter or chain to delay it. */
void addMonitoring (const float* const* in, int numIn, float* const* out, int numOut, int n) noexcept
{
    for (int channel = 0; channel < numOut; ++channel)
        juce::FloatVectorOperations::add (out[channel], in[std::min (channel, numIn - 1)], n);
}
} // namespace

Recorder::Recorder (Chapter& chapterToUse)
    : chapter (chapterToUse),
      edge (std::make_unique<DeviceEdge> (deviceRate(), workRate(), workChannels, blockSizeUntilPrepared)),
      player (std::make_unique<Player> (chapter, preview)),
      readAheadThread (std::make_unique<PollingThread> ("Brevlin read-ahead", [this] { return serveReadAhead(); }))
{
    player->prepare (workRate());
}

Recorder::~Recorder()
{
    deviceManager.removeAudioCallback (this);
}

juce::String Recorder::inputDeviceName() const
{
    if (const auto name = deviceManager.getAudioDeviceSetup().inputDeviceName; name.isNotEmpty())
        return name;

    const auto* device = deviceManager.getCurrentAudioDevice();
    return device != nullptr ? device->getName() : "no device";
}

//======================================================================================================================
void Recorder::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // PipeWire's ALSA plugin keeps no more of the input than the device's buffer holds, and drops what a stall leaves
    // unread: there the input is never late, and what a stall leaves short is lost, which no wait would bring.
    inputMayBeLate =
        device->getTypeName() != "ALSA" || soundServerBehind (inputDeviceName(), true) != SoundServer::pipeWire;
    prepareForDevice (device->getCurrentSampleRate(), device->getActiveInputChannels().countNumberOfSetBits(),
                      device->getActiveOutputChannels().countNumberOfSetBits(), device->getCurrentBufferSizeSamples());
}

void Recorder::prepareForDevice (double rate, int inputs, [[maybe_unused]] int outputs, int blockSize)
{
    const std::scoped_lock hold (commandLock);
    deviceInputs = inputs;
    workChannels = std::clamp (inputs, 1, 2);

    // A take that waits to be kept is the chapter's too, and was recorded in its present format.
    if (take == nullptr)
        adoptFormat (chapter, rate, workChannels);

    const auto rateOfChapter = chapterRate();
    deviceRateHz = rate > 0.0 ? rate : workRate();
    workRateHz = rateOfChapter > 0.0 ? rateOfChapter : deviceRate();

    edge = std::make_unique<DeviceEdge> (deviceRate(), workRate(), workChannels, blockSize);
    // A device that starts again delivers fresh input. Counting on across it keeps what a command has noted valid.
    inputLag.restart (deviceRate());
    inputBehind = 0;
    player->prepare (workRate());
}

void Recorder::followChapterRate()
{
    const auto rate = chapterRate();

    switch (rateActionFor (rate, workRate(), state(), deviceManager.getCurrentAudioDevice() != nullptr))
    {
        case RateAction::rebuildEdge:
            deviceManager.removeAudioCallback (this);
            deviceManager.addAudioCallback (this);
            break;

        case RateAction::rememberRate: workRateHz = rate; break;
        case RateAction::none: break;
    }
}

double Recorder::chapterRate() const
{
    const std::scoped_lock hold (chapter.lock);
    return chapter.rate;
}

//======================================================================================================================
void Recorder::audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                                 float* const* outputChannelData, int numOutputChannels, int numSamples,
                                                 const juce::AudioIODeviceCallbackContext&)
{
    lastCallback = juce::Time::getMillisecondCounter();

    if (numInputChannels < 1 || inputChannelData == nullptr || inputChannelData[0] == nullptr)
        numInputChannels = 0;
    else
        timeTheInput (numSamples);

    // Input 1 is chosen here, once. Nothing later chooses, mixes or senses inputs.
    const float* inputOne[2] {};

    if (numInputChannels >= 2)
    {
        inputOne[0] = inputOne[1] = inputChannelData[0];
        inputChannelData = inputOne;
        numInputChannels = workChannels;
    }

    if (edge->isDirect())
        processAtWorkRate (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, numSamples);
    else
        edge->convertAround (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, numSamples,
                             [this] (auto... block) { processAtWorkRate (block...); });

    if (numInputChannels > 0 && isTaking (state()))
        addMonitoring (inputChannelData, numInputChannels, outputChannelData, numOutputChannels, numSamples);
}

void Recorder::timeTheInput (int numSamples) noexcept
{
    arrivingSamples = numSamples;
    inputArrived += numSamples;

    if (inputClock != nullptr && inputMayBeLate)
    {
        inputLag.arrived (inputClock(), numSamples);
        inputBehind = inputLag.samplesBehind();
    }
}

bool Recorder::isHeardInTake (int64 blockStart) const noexcept
{
    // A block that straddles either end is taken whole.
    return blockStart + arrivingSamples > takeBeginsAt && blockStart < takeEndsAt;
}

void Recorder::processAtWorkRate (const float* const* in, int numIn, float* const* out, int numOut, int n) noexcept
{
    const BlockFence::Scope inBlock (transport.fence);
    const auto stateAtStart = state();

    for (int channel = 0; channel < numOut; ++channel)
        juce::FloatVectorOperations::clear (out[channel], n);

    if (stateAtStart == TransportState::playing)
        playChapter (out, numOut, n);
    else if (stateAtStart == TransportState::preRoll)
        playPreRoll (out, numOut, n);

    // The state is read again, so that a take starts with the very block in which its pre-roll ran out.
    if (numIn > 0 && state() == TransportState::recording && isHeardInTake (inputArrived - arrivingSamples))
    {
        take->push (in, numIn, n);
        transport.playhead = punchRange.start + take->recorded();
    }

    if (stateAtStart == TransportState::playing || stateAtStart == TransportState::paused)
        meters.meterBlock (out, numOut, n, n / workRate());
    else
        meters.meterBlock (in, numIn, n, n / workRate());
}

void Recorder::playChapter (float* const* out, int numOut, int n) noexcept
{
    // Reading runs on by the chain's latency, so that what the chain still holds is heard.
    const auto end = std::min (transport.stopAt.load(), player->readAhead.playEnd());
    const auto samplesLeft = [&] { return end + preview.latency() - playhead(); };

    transport.playhead += player->play (out, numOut, n, speed(), samplesLeft());

    if (samplesLeft() <= 0 && transport.moveOn (TransportState::playing, TransportState::idle))
    {
        transport.playhead = cursor();
        transport.changeToAnnounce = true;
    }
}

void Recorder::playPreRoll (float* const* out, int numOut, int n) noexcept
{
    transport.playhead += player->playDry (out, numOut, n, transport.preRollLeft);

    // Counted in time, not in samples played: a slow disk must not move the narrator's cue.
    transport.preRollLeft -= n;

    // The take begins with what was heard as the pre-roll ran out, which may be on its way still.
    takeBeginsAt = inputArrived - arrivingSamples + inputBehind;

    if (transport.preRollLeft <= 0 && transport.moveOn (TransportState::preRoll, TransportState::recording))
    {
        transport.playhead = punchRange.start;
        transport.changeToAnnounce = true;
    }
}
} // namespace bv
