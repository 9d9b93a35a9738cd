#pragma once

#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

namespace bv::test
{
inline constexpr int second = 44100;

/** Room noise at about -71 dB, with a voice over it wherever `speaksAt` a time in seconds. */
inline Audio narration (double seconds, const std::function<bool (double)>& speaksAt, double rate = second)
{
    auto audio = noise (juce::roundToInt (seconds * rate), 0.0005f);
    const auto voice = sine (audio.getNumSamples(), 180.0, 0.12f, rate);

    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (speaksAt (i / rate))
            audio.addSample (0, i, voice.getSample (0, i));

    return audio;
}

/** A second of pause and a second of speech, in turn. */
inline Audio narration (double seconds)
{
    return narration (seconds, [] (double time) { return std::fmod (time, 2.0) >= 1.0; });
}

inline Audio stereo (const Audio& left, const Audio& right)
{
    Audio both (2, left.getNumSamples());
    both.copyFrom (0, 0, left, 0, 0, left.getNumSamples());
    both.copyFrom (1, 0, right, 0, 0, left.getNumSamples());
    return both;
}

inline Audio excerpt (const Audio& audio, int start, int count)
{
    Audio part (audio.getNumChannels(), count);

    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        part.copyFrom (channel, 0, audio, channel, start, count);

    return part;
}

/** The largest difference between neighbouring samples. */
inline float largestStepIn (const Audio& audio)
{
    const auto steps = audio.getNumSamples() - 1;
    return largestDifference (excerpt (audio, 0, steps), excerpt (audio, 1, steps));
}

inline double rmsDbOf (const Audio& audio, int start, int count)
{
    return juce::Decibels::gainToDecibels<double> (audio.getRMSLevel (0, start, count), -200.0);
}

/** A chapter, and a folder for what is made from it. */
struct Studio
{
    Studio() { folder.createDirectory(); }

    explicit Studio (const Audio& audio, double rate = second) : Studio()
    {
        chapter.rate = rate;
        chapter.channels = audio.getNumChannels();
        appendAudio (chapter, scratch / "take.wav", audio);
    }

    /** The names in `folder`, sorted and separated by spaces. */
    juce::String listing() const
    {
        juce::StringArray names;

        for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (file.getFileName());

        names.sort (false);
        return names.joinIntoString (" ");
    }

    /** All that a failed operation must leave as it was. */
    auto state() const
    {
        return std::tuple (chapter.segments, chapter.undoStack, chapter.redoStack, chapter.gestureOpen,
                           chapter.takes.size());
    }

    ScratchFolder scratch;
    const juce::File folder = scratch / "made";
    Chapter chapter;
    juce::String error;
};
} // namespace bv::test
