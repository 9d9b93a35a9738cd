/*
 * Builds test narrations out of recorded speech: a table lists what to read and how loudly, and
 * ReadAloud turns one entry into a single mono signal with known word positions. Each path goes
 * through readRecording and then trimmed, and is placed at a running sample position. The room
 * noise is made last, when the total length is known, and the words are mixed into it. A recording
 * that cannot be read throws, so a test cannot go on with speech missing.
 */
#pragma once

#include "Studio.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Real voices, as a narrator's are: syllables and letters spoken by native speakers, which the Debian package
// klettres-data installs, and whole words, the names of things in a picture book, from ktuberling-data (both by
// scripts/setup test). Several voices, some words that begin softly and some abruptly, some that end on a consonant.

namespace bv::test
{
// readRecording looks here unless it is given another folder, such as words, so the paths in the
// table of readings are relative to this one.
const juce::File recordings ("/usr/share/klettres");
const juce::File words ("/usr/share/ktuberling/sounds");

[[noreturn]] inline void cannotRead (const juce::File& file)
{
    throw std::runtime_error ("Could not read " + file.getFullPathName().toStdString()
                              + ": scripts/setup test installs it with klettres-data and ktuberling-data");
}

// Decodes one Ogg Vorbis file and averages its channels into one. Two channels each go in at 0.5,
// so a sound that is the same on both keeps its amplitude instead of doubling.
inline Audio readRecording (const juce::String& path, const juce::File& folder = recordings)
{
    const auto file = folder.getChildFile (path);
    juce::OggVorbisAudioFormat format;
    // The reader takes over the stream, hence the release; the true has the stream deleted if the
    // format cannot open it. A missing file gives a null reader, which is reported below.
    std::unique_ptr<juce::AudioFormatReader> reader (
        file.existsAsFile() ? format.createReaderFor (file.createInputStream().release(), true) : nullptr);

    // Nothing here resamples, and positions are counted in samples at the rate of second, so a
    // file at another rate would come out at the wrong speed and pitch.
    if (reader == nullptr || reader->sampleRate != second)
        cannotRead (file);

    const auto length = static_cast<int> (reader->lengthInSamples);
    Audio recording (static_cast<int> (reader->numChannels), length);

    if (! reader->read (&recording, 0, length, 0, true, true))
        cannotRead (file);

    Audio mono (1, length);
    mono.clear();

    for (int channel = 0; channel < recording.getNumChannels(); ++channel)
        mono.addFrom (0, 0, recording, channel, 0, length, 1.0f / static_cast<float> (recording.getNumChannels()));

    return mono;
}

/** From a little before the sound to a little after: the recordings' own silence is longer than a pause. */
inline Audio trimmed (const Audio& recording)
{
    // Levels are measured in windows of 10 ms, so the margins are 20 ms before and 30 ms after.
    // The recording must hold at least one whole window, or there is no loudest level to take.
    constexpr int windowSamples = second / 100;
    constexpr int windowsBefore = 2, windowsAfter = 3;
    // Measured from the loudest window, so quiet and loud recordings are cut alike: if that window
    // is at -20 dB, whatever is above -70 dB is sound.
    constexpr double soundWithinDbOfLoudest = 50.0;

    std::vector<double> levelsDb;

    for (int start = 0; start + windowSamples <= recording.getNumSamples(); start += windowSamples)
        levelsDb.push_back (rmsDbOf (recording, start, windowSamples));

    const auto loudestDb = std::ranges::max (levelsDb);
    const auto isSound = [loudestDb] (double levelDb) { return levelDb > loudestDb - soundWithinDbOfLoudest; };
    const auto first = static_cast<int> (std::ranges::find_if (levelsDb, isSound) - levelsDb.begin());
    // Searched from the back, this is one past the last window with sound. With sound in windows 3
    // to 6 of 10, first is 3 and last is 7, and the excerpt runs from the start of window 1 to the
    // end of window 9.
    const auto last = static_cast<int> (levelsDb.rend() - std::find_if (levelsDb.rbegin(), levelsDb.rend(), isSound));

    const auto from = std::max (0, first - windowsBefore) * windowSamples;
    const auto to = std::min (recording.getNumSamples(), (last + windowsAfter) * windowSamples);
    return excerpt (recording, from, to - from);
}

struct Reading
{
    const char* what;
    std::vector<const char*> words;
    float gain;
};

/** The words read three times over in a quiet room, five to a phrase, with 2 s of room before and 4 s after. */
struct ReadAloud
{
    static constexpr double leadSeconds = 2.0, endSeconds = 4.0, wordGapSeconds = 0.05, pauseSeconds = 0.4;
    static constexpr int readings = 3, wordsInAPhrase = 5;
    static constexpr float roomAmplitude = 0.0005f; // about -71 dB

    explicit ReadAloud (const Reading& reading, int roomSeed = 5, float roomLevel = roomAmplitude)
    {
        std::vector<std::pair<int, Audio>> words;
        auto at = juce::roundToInt (leadSeconds * second);

        for (int round = 0; round < readings; ++round)
            for (const auto* path : reading.words)
            {
                const auto word = trimmed (readRecording (path));
                words.emplace_back (at, word);
                // The count includes the word just added and runs on from round to round. With
                // nine words in a list, the long pauses follow words 5, 10, 15, 20 and 25, so they
                // fall at different places in the list each time.
                const auto gapSeconds = words.size() % wordsInAPhrase == 0 ? pauseSeconds : wordGapSeconds;
                at += word.getNumSamples() + juce::roundToInt (gapSeconds * second);
            }

        for (const auto& [start, word] : words)
            spans.push_back ({ start, start + word.getNumSamples() });

        firstSound = words.front().first;
        lastSound = words.back().first + words.back().second.getNumSamples();
        audio = noise (lastSound + juce::roundToInt (endSeconds * second), roomLevel, roomSeed);

        for (const auto& [start, word] : words)
            audio.addFrom (0, start, word, 0, 0, word.getNumSamples());

        // Applied after mixing, so the room drops along with the voice and stays equally far below
        // it: at 0.3 both are about 10.5 dB lower.
        audio.applyGain (reading.gain);
    }

    Audio audio;
    // Sample positions in audio where the first trimmed word starts and the last one ends, margins
    // included.
    int firstSound = 0, lastSound = 0;
    std::vector<SampleRange> spans; ///< Each word, from a little before its sound to a little after.
};

// Each entry has nine words, so ReadAloud places 27. Inside that struct the name readings means
// its number of rounds, not this table.
const Reading readings[] {
    { "Portuguese, softly",
      { "pt_BR/syllab/sa.ogg", "pt_BR/syllab/ta.ogg", "pt_BR/syllab/ma.ogg", "pt_BR/syllab/co.ogg",
        "pt_BR/syllab/fa.ogg", "pt_BR/syllab/li.ogg", "pt_BR/syllab/do.ogg", "pt_BR/syllab/ve.ogg",
        "pt_BR/syllab/zu.ogg" },
      1.0f },
    { "Portuguese, abruptly and quietly",
      { "pt_BR/syllab/pa.ogg", "pt_BR/syllab/ne.ogg", "pt_BR/syllab/ri.ogg", "pt_BR/syllab/so.ogg",
        "pt_BR/syllab/bu.ogg", "pt_BR/syllab/ga.ogg", "pt_BR/syllab/ju.ogg", "pt_BR/syllab/mo.ogg",
        "pt_BR/syllab/ta.ogg" },
      0.3f },
    { "Danish, softly and quietly",
      { "da/syllab/ad-12.ogg", "da/syllab/ad-9.ogg", "da/syllab/ad-10.ogg", "da/syllab/ad-15.ogg",
        "da/syllab/ad-16.ogg", "da/syllab/ad-18.ogg", "da/syllab/ad-19.ogg", "da/syllab/ad-17.ogg",
        "da/syllab/ad-20.ogg" },
      0.3f },
    { "Danish, abruptly",
      { "da/syllab/ad-10.ogg", "da/syllab/ad-15.ogg", "da/syllab/ad-7.ogg", "da/syllab/ad-22.ogg", "da/syllab/ad-0.ogg",
        "da/syllab/ad-9.ogg", "da/syllab/ad-17.ogg", "da/syllab/ad-12.ogg", "da/syllab/ad-18.ogg" },
      1.0f },
    { "Setswana, softly",
      { "tn/syllab/wa.ogg", "tn/syllab/ka.ogg", "tn/syllab/sa.ogg", "tn/syllab/ro.ogg", "tn/syllab/te.ogg",
        "tn/syllab/we.ogg", "tn/syllab/ko.ogg", "tn/syllab/ru.ogg", "tn/syllab/sa.ogg" },
      1.0f },
    { "Setswana, abruptly and quietly",
      { "tn/syllab/ka.ogg", "tn/syllab/wa.ogg", "tn/syllab/to.ogg", "tn/syllab/ru.ogg", "tn/syllab/ke.ogg",
        "tn/syllab/sa.ogg", "tn/syllab/ku.ogg", "tn/syllab/we.ogg", "tn/syllab/ko.ogg" },
      0.3f },
};
} // namespace bv::test
