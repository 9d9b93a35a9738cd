#pragma once

#include "chapter/Chapter.h"
#include "platform/WavWriter.h"

namespace bv::test
{
using Audio = juce::AudioBuffer<float>;

/** Audio whose every channel holds sampleAt (0), sampleAt (1) and so on. */
Audio makeAudio (int numSamples, const std::function<float (int)>& sampleAt, int channels = 1);

Audio sine (int numSamples, double hz, float amplitude, double rate = 44100.0, int channels = 1);

/** Each channel has noise of its own, so that one taken for another shows. */
Audio noise (int numSamples, float amplitude, int seed = 1, int channels = 1);

/** A sample that encodes its position, exactly so in a 24-bit file, so that a bad splice shows. Never 0. */
float positionCode (int64 position);

/** Writes a WAV file, creating its folder, and answers it. Throws when that fails. */
juce::File writeWav (const juce::File&, const Audio&, double rate = 44100.0, WavEncoding = WavEncoding::float32);

/** All of an audio file. Throws when it cannot be read. */
Audio readAudio (const juce::File&);

/** Adds a file as a take, with its pyramid, and answers its index. */
int addTake (Chapter&, const juce::File&);

/** Writes audio at the chapter's rate, adds it as a take and lays it in at the end. Answers the take's index. */
int appendAudio (Chapter&, const juce::File&, const Audio&, bool mastered = false);

/** All of the chapter, as it plays. */
Audio readAll (const Chapter&);

/** The largest difference between two pieces of audio; infinity when their sizes differ or one holds a NaN. */
float largestDifference (const Audio&, const Audio&);

/** Every byte of a file. */
juce::MemoryBlock bytesOf (const juce::File&);
} // namespace bv::test
