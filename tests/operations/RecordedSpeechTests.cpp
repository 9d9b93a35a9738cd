#include "operations/Export.h"
#include "operations/Mastering.h"

#include "Studio.h"

#include <juce_audio_formats/juce_audio_formats.h>

// Real voices, as a narrator's are: syllables and letters spoken by native speakers, which the Debian package
// klettres-data installs (scripts/setup test). Three voices, some words that begin softly and some abruptly.

namespace bv::test
{
namespace
{
const juce::File recordings ("/usr/share/klettres");

[[noreturn]] void cannotRead (const juce::File& file)
{
    throw std::runtime_error ("Could not read " + file.getFullPathName().toStdString()
                              + ": scripts/setup test installs it with klettres-data");
}

Audio readRecording (const juce::String& path)
{
    const auto file = recordings.getChildFile (path);
    juce::OggVorbisAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (
        file.existsAsFile() ? format.createReaderFor (file.createInputStream().release(), true) : nullptr);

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
Audio trimmed (const Audio& recording)
{
    constexpr int windowSamples = second / 100;
    constexpr int windowsBefore = 2, windowsAfter = 3;
    constexpr double soundWithinDbOfLoudest = 50.0;

    std::vector<double> levelsDb;

    for (int start = 0; start + windowSamples <= recording.getNumSamples(); start += windowSamples)
        levelsDb.push_back (rmsDbOf (recording, start, windowSamples));

    const auto loudestDb = std::ranges::max (levelsDb);
    const auto isSound = [loudestDb] (double levelDb) { return levelDb > loudestDb - soundWithinDbOfLoudest; };
    const auto first = static_cast<int> (std::ranges::find_if (levelsDb, isSound) - levelsDb.begin());
    const auto last = static_cast<int> (levelsDb.rend() - std::find_if (levelsDb.rbegin(), levelsDb.rend(), isSound));

    const auto from = std::max (0, first - windowsBefore) * windowSamples;
    const auto to = std::min (recording.getNumSamples(), (last + windowsAfter) * windowSamples);
    return excerpt (recording, from, to - from);
}

constexpr int clickSamples = second * 3 / 1000;

/** A mouth click: 3 ms of noise that peaks at -20 dB. */
void addClick (Audio& audio, int position)
{
    audio.addFrom (0, position, noise (clickSamples, 0.1f, 9), 0, 0, clickSamples);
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

    explicit ReadAloud (const Reading& reading)
    {
        std::vector<std::pair<int, Audio>> words;
        auto at = juce::roundToInt (leadSeconds * second);

        for (int round = 0; round < readings; ++round)
            for (const auto* path : reading.words)
            {
                const auto word = trimmed (readRecording (path));
                words.emplace_back (at, word);
                const auto gapSeconds = words.size() % wordsInAPhrase == 0 ? pauseSeconds : wordGapSeconds;
                at += word.getNumSamples() + juce::roundToInt (gapSeconds * second);
            }

        firstSound = words.front().first;
        lastSound = words.back().first + words.back().second.getNumSamples();
        audio = noise (lastSound + juce::roundToInt (endSeconds * second), roomAmplitude, 5);

        for (const auto& [start, word] : words)
            audio.addFrom (0, start, word, 0, 0, word.getNumSamples());

        audio.applyGain (reading.gain);
    }

    Audio audio;
    int firstSound = 0, lastSound = 0;
};

/** A chapter mastered with the default chain, as the narrator would before exporting it. */
struct Mastered : Studio
{
    explicit Mastered (const Audio& audio) : Studio (audio)
    {
        AcxResult ignored;

        if (! masterChapter (chapter, folder, {}, ignored, error))
            throw std::runtime_error ("Could not master: " + error.toStdString());
    }
};

AcxResult exported (Studio& studio, const ExportSettings& settings)
{
    AcxResult result;
    const auto target = studio.folder.getChildFile (juce::String ("out") + settings.fileExtension());
    EXPECT_TRUE (exportChapter (studio.chapter, target, settings, result, studio.error)) << studio.error;
    return result;
}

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

constexpr auto meets = "Meets ACX specifications";
constexpr double withinSeconds = 0.05;

TEST (RecordedSpeech, AMasteredReadingExportsWithTheEndsAskedForAndMeetsAcx)
{
    // The ends of the knobs' ranges, the defaults, and two between.
    const ExportSettings exports[] {
        { .format = ExportSettings::wav24, .head = 0.5, .tail = 1.0 },
        { .format = ExportSettings::wav24, .head = 0.75, .tail = 3.5 },
        { .format = ExportSettings::wav24, .head = 1.0, .tail = 5.0 },
        { .format = ExportSettings::wav24, .head = 0.6, .tail = 2.2 },
        { .format = ExportSettings::wav24, .head = 0.9, .tail = 4.4 },
        { .format = ExportSettings::mp3At320, .head = 0.5, .tail = 1.0 },
        { .format = ExportSettings::mp3At320, .head = 0.75, .tail = 3.5 },
        { .format = ExportSettings::mp3At320, .head = 1.0, .tail = 5.0 },
    };

    for (const auto& reading : readings)
    {
        Mastered studio (ReadAloud (reading).audio);

        for (const auto& settings : exports)
        {
            SCOPED_TRACE (juce::String (reading.what) + " in " + settings.fileExtension() + ", head "
                          + juce::String (settings.head) + " and tail " + juce::String (settings.tail));
            const auto result = exported (studio, settings);

            EXPECT_NEAR (result.headSeconds, settings.head, withinSeconds);
            EXPECT_NEAR (result.tailSeconds, settings.tail, withinSeconds);
            EXPECT_EQ (acx::verdict (result), meets);
        }
    }
}

TEST (RecordedSpeech, AClickInTheRoomBesideTheSpeechStillFailsTheExport)
{
    constexpr int fromSpeech = second / 10;
    constexpr ExportSettings settings { .format = ExportSettings::wav24, .head = 0.75, .tail = 3.5 };

    const auto expectFailedForTheClick = [&] (Studio& studio)
    {
        const auto result = exported (studio, settings);
        EXPECT_NEAR (result.headSeconds, settings.head, withinSeconds);
        EXPECT_NEAR (result.tailSeconds, settings.tail, withinSeconds);
        EXPECT_EQ (acx::verdict (result), "There is something in the head or the tail");
    };

    for (const auto& reading : { readings[0], readings[3], readings[4] })
    {
        SCOPED_TRACE (reading.what);
        ReadAloud clickedBefore (reading);
        addClick (clickedBefore.audio, clickedBefore.firstSound - fromSpeech - clickSamples);
        Mastered before (clickedBefore.audio);
        expectFailedForTheClick (before);

        // The chain's gate takes a click out of the room after speech, so this one comes after mastering.
        const ReadAloud clean (reading);
        auto mastered = readAll (Mastered (clean.audio).chapter);
        addClick (mastered, clean.lastSound + fromSpeech);
        Studio after (mastered);
        expectFailedForTheClick (after);
    }
}
} // namespace
} // namespace bv::test
