#pragma once

#include "recorder/Recorder.h"
#include "support/FakeInterface.h"
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

namespace bv::test
{
/** Position-coded audio that counts up from `first`. */
inline Audio coded (int64 first, int numSamples)
{
    return makeAudio (numSamples, [=] (int i) { return positionCode (first + i); });
}

inline Audio silence (int numSamples)
{
    return makeAudio (numSamples, [] (int) { return 0.0f; });
}

/** What position-coded audio says, as runs: "0+500 9000+20 silence+3". It names the place of any bad splice. */
inline std::string runsOf (const Audio& audio, int channel = 0)
{
    const auto positionAt = [&] (int i) { return audio.getSample (channel, i) / positionCode (0) - 1.0f; };
    constexpr int mostRuns = 10;
    juce::StringArray runs;

    for (int start = 0, end = 0; start < audio.getNumSamples() && runs.size() < mostRuns; start = end)
    {
        const auto first = positionAt (start);
        const auto isSilence = first == -1.0f;

        while (end < audio.getNumSamples()
               && positionAt (end) == first + (isSilence ? 0.0f : static_cast<float> (end - start)))
            ++end;

        runs.add ((isSilence ? "silence" : juce::String (juce::roundToInt (first))) + "+" + juce::String (end - start));
    }

    return runs.joinIntoString (" ").toStdString();
}

/** A recorder on a fake interface, through a real device manager. */
struct Studio
{
    /** Where the codes of what the microphone hears begin, far from those of the chapter's audio. */
    static constexpr int64 micCode = 1'000'000;

    /** The chapter is mono at 44100 Hz, and holds `length` samples whose codes are their positions. */
    explicit Studio (int length = 0, int blockSize = 512, double deviceRate = 44100.0, int inputs = 1)
    {
        if (length > 0)
            appendAudio (chapter, scratch / "earlier.wav", coded (0, length));

        recorder.takesFolder = scratch / "session";
        recorder.preRollSeconds = 1;
        recorder.deviceManager.addAudioDeviceType (hardware.makeDeviceType());
        recorder.deviceManager.addAudioCallback (&recorder);
        openDevice (blockSize, deviceRate, inputs);
    }

    void openDevice (int blockSize, double rate, int inputs = 1)
    {
        recorder.deviceManager.closeAudioDevice();
        hardware.bufferSizes = { blockSize };
        hardware.rates = { rate };
        hardware.inputChannels = inputs;
        EXPECT_EQ (recorder.deviceManager.initialiseWithDefaultDevices (inputs, 2), "");
    }

    Audio run (const Audio& input)
    {
        return hardware.run (input, [this] { recorder.catchUpWithDisk(); });
    }

    /** Feeds the microphone's next samples. */
    void speak (int numSamples)
    {
        run (coded (micCode + spoken, numSamples));
        spoken += numSamples;
    }

    Audio listen (int numSamples) { return run (silence (numSamples)); }

    /** The chapter as its edit list lays it out from the files, without the fades that would blur its joins. */
    std::string chapterRuns() const
    {
        Audio spliced (1, static_cast<int> (chapter.length()));
        auto position = 0;

        for (const auto& segment : chapter.snapshot())
        {
            const auto length = static_cast<int> (segment.len);
            const auto take = readAudio (chapter.takeFiles()[segment.take]);
            spliced.copyFrom (0, position, take, 0, static_cast<int> (segment.start), length);
            position += length;
        }

        return runsOf (spliced);
    }

    juce::File sessionFile (const juce::String& name) const { return recorder.takesFolder.getChildFile (name); }
    bool hasNote() const { return sessionFile ("recording.json").exists(); }

    juce::ScopedJuceInitialiser_GUI framework;
    ScratchFolder scratch;
    FakeInterface hardware;
    Chapter chapter;
    Recorder recorder { chapter };
    int64 spoken = 0;
};
} // namespace bv::test
