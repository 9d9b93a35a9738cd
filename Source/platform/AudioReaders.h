#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace bv
{
/** Whether a rate in Hz is one that audio could really have. A file that claims another is damaged. */
bool isPlausibleSampleRate (double rate) noexcept;

/** Whether the name ends like a file that openAudioFile() reads: WAV, AIFF, FLAC or MP3, in any case. */
bool hasAudioExtension (const juce::File&);

/** The same extensions as a file chooser's pattern. */
juce::String audioWildcard();

/** A reader for the file, chosen by its content whatever its name; null when it is missing, is not audio or claims an
    absurd format. The reader's length counts only samples that are really in the file, and may be 0.

    It keeps the file open. Any thread may call this; the reader is for one thread at a time.
*/
std::unique_ptr<juce::AudioFormatReader> openAudioFile (const juce::File&);

/** Reads into every channel of `dest`, one or two: the file's left channel, and its right (or left again) into a
    second. Positions outside the file, and samples that are not finite or are absurdly large, read as 0.
*/
void readSamples (juce::AudioFormatReader&, juce::AudioBuffer<float>& dest, int destStart, int numSamples,
                  juce::int64 sourceStart);
} // namespace bv
