#include "operations/Export.h"
#include "operations/Mastering.h"

#include "Studio.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <span>

// Real voices, as a narrator's are: syllables and letters spoken by native speakers, which the Debian package
// klettres-data installs, and whole words, the names of things in a picture book, from ktuberling-data (both by
// scripts/setup test). Several voices, some words that begin softly and some abruptly, some that end on a consonant.

namespace bv::test
{
namespace
{
const juce::File recordings ("/usr/share/klettres");
const juce::File words ("/usr/share/ktuberling/sounds");

[[noreturn]] void cannotRead (const juce::File& file)
{
    throw std::runtime_error ("Could not read " + file.getFullPathName().toStdString()
                              + ": scripts/setup test installs it with klettres-data and ktuberling-data");
}

Audio readRecording (const juce::String& path, const juce::File& folder = recordings)
{
    const auto file = folder.getChildFile (path);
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

    explicit ReadAloud (const Reading& reading, int roomSeed = 5)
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

        for (const auto& [start, word] : words)
            spans.push_back ({ start, start + word.getNumSamples() });

        firstSound = words.front().first;
        lastSound = words.back().first + words.back().second.getNumSamples();
        audio = noise (lastSound + juce::roundToInt (endSeconds * second), roomAmplitude, roomSeed);

        for (const auto& [start, word] : words)
            audio.addFrom (0, start, word, 0, 0, word.getNumSamples());

        audio.applyGain (reading.gain);
    }

    Audio audio;
    int firstSound = 0, lastSound = 0;
    std::vector<SampleRange> spans; ///< Each word, from a little before its sound to a little after.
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

/** A measured head or tail against the room that the test knows is there. As measured here, the truth also holds the
    room that a gate lets back in after a word, louder than the room beyond at first; the verdict may count up to
    100 ms of that as room, but never takes room for speech, nor more than 50 ms of speech for room.
*/
void expectRoomOf (double measuredSeconds, double trueSeconds)
{
    constexpr double gateReleaseSeconds = 0.1;
    EXPECT_GE (measuredSeconds, trueSeconds - withinSeconds);
    EXPECT_LE (measuredSeconds, trueSeconds + gateReleaseSeconds);
}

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
/** How a join sounds, measured on the audio alone, whatever rule faded it. */
struct JoinSound
{
    double burstDb = 0.0;   ///< The loudest millisecond above 10 kHz at the join, against that band's level around it.
    double stepRatio = 0.0; ///< The largest step at the join, against the steadier side's slope right beside it.
    double dipDb = 0.0;     ///< The quietest 5 ms near the join, against what the quieter side alone plays there.

    std::string figures() const
    {
        return juce::String::formatted ("burst %+.1f dB, step %.2f, dip %+.1f dB", burstDb, stepRatio, dipDb)
            .toStdString();
    }
};

Audio above10kHz (const Audio& audio)
{
    // A fourth-order Butterworth high-pass: two second-order sections.
    auto high = excerpt (audio, 0, audio.getNumSamples());

    for (const auto q : { 0.5412, 1.3066 })
    {
        juce::SingleThreadedIIRFilter section;
        section.setCoefficients (juce::IIRCoefficients::makeHighPass (second, 10000.0, q));
        section.processSamples (high.getWritePointer (0), high.getNumSamples());
    }

    return high;
}

double powerDbOf (const Audio& audio, int start, int count)
{
    double sum = 0.0;

    for (const double sample : std::span (audio.getReadPointer (0, start), std::size_t (count)))
        sum += sample * sample;

    return 10.0 * std::log10 (sum / count + 1.0e-30);
}

double medianPowerDbOf (const Audio& audio, int start, int length, int window)
{
    std::vector<double> powers;

    for (int at = start; at + window <= start + length; at += window)
        powers.push_back (powerDbOf (audio, at, window));

    const auto middle = powers.begin() + std::ssize (powers) / 2;
    std::ranges::nth_element (powers, middle);
    return *middle;
}

double rmsStepOf (const Audio& audio, int start, int count)
{
    double sum = 0.0;

    for (int i = start + 1; i < start + count; ++i)
        sum += juce::square (double (audio.getSample (0, i)) - audio.getSample (0, i - 1));

    return std::sqrt (sum / (count - 1));
}

/** What the segments on either side of a position play from their own takes, as though no join were there: the
    outgoing take carried on and the incoming one begun early, silent where a take holds nothing.
*/
std::array<Audio, 2> sidesAround (const Chapter& chapter, int64 join, int from, int count)
{
    std::array<Audio, 2> sides;

    for (const auto side : { 0, 1 })
    {
        int64 position = 0;
        auto segment = chapter.segments.begin();

        while (position + segment->len <= join - 1 + side)
            position += (segment++)->len;

        const auto take = readAudio (chapter.takes[std::size_t (segment->take)]->file);
        const auto offset = static_cast<int> (segment->start + from - position);
        auto& audio = sides[std::size_t (side)];
        audio.setSize (1, count);
        audio.clear();

        for (int i = std::max (0, -offset); i < std::min (count, take.getNumSamples() - offset); ++i)
            audio.setSample (0, i, take.getSample (0, offset + i) * segment->gain);
    }

    return sides;
}

JoinSound soundOfJoin (const Chapter& chapter, const Audio& played, int64 joinAt)
{
    constexpr int ms = second / 1000, sideMs = 40, nearMs = 60, dipMs = 5;
    const auto join = static_cast<int> (joinAt);
    const std::array around { join - (nearMs + sideMs) * ms, join + nearMs * ms }; // beyond the reach of any fade
    JoinSound sound;

    // The millisecond windows that hold the join, and the steps right at it.
    const auto high = above10kHz (played);
    auto loudestDb = -300.0;

    for (int start = join - ms + 1; start <= join; ++start)
        loudestDb = std::max (loudestDb, powerDbOf (high, start, ms));

    sound.burstDb = loudestDb
                    - std::max (medianPowerDbOf (high, around[0], sideMs * ms, ms),
                                medianPowerDbOf (high, around[1], sideMs * ms, ms));

    constexpr int atTheJoin = 2, slopeMs = 2;
    const auto slope = std::min (rmsStepOf (played, join - atTheJoin - slopeMs * ms, slopeMs * ms),
                                 rmsStepOf (played, join + atTheJoin, slopeMs * ms));
    sound.stepRatio = largestStepIn (excerpt (played, join - atTheJoin, 2 * atTheJoin + 1)) / std::max (slope, 1.0e-9);

    const auto sides = sidesAround (chapter, joinAt, join - nearMs * ms, 2 * nearMs * ms);
    sound.dipDb = 300.0;

    for (int start = 0; start + dipMs * ms <= 2 * nearMs * ms; start += ms)
    {
        auto quieterSideDb = 300.0;

        for (const auto& side : sides)
            if (side.getMagnitude (0, start, dipMs * ms) > 0.0f)
                quieterSideDb = std::min (quieterSideDb, powerDbOf (side, start, dipMs * ms));

        if (quieterSideDb < 300.0)
            sound.dipDb =
                std::min (sound.dipDb, powerDbOf (played, join - nearMs * ms + start, dipMs * ms) - quieterSideDb);
    }

    return sound;
}

/** Where a word's sound begins: its first millisecond 20 dB over the room. */
int64 onsetOf (const ReadAloud& reading, std::size_t word)
{
    constexpr int ms = second / 1000;
    const auto roomDb = rmsDbOf (reading.audio, 0, second);
    auto at = static_cast<int> (reading.spans[word].start);

    while (rmsDbOf (reading.audio, at, ms) < roomDb + 20.0)
        ++at;

    return at;
}

int64 middleOf (SampleRange range)
{
    return (range.start + range.end) / 2;
}

TEST (RecordedSpeech, MasteringNeverMakesAJoinWorseThanItWasRaw)
{
    // A few dB either way is the difference that mastering makes to the audio itself. A join no louder above 10 kHz
    // than what lies around it has no burst, and one that steps no more than twice the slope beside it no step,
    // whatever their figures.
    constexpr double allowedDb = 3.0, smoothStepRatio = 2.0;
    const auto allowedRatio = juce::Decibels::decibelsToGain (allowedDb);

    const ReadAloud reading (readings[0]);
    const auto& speech = reading.audio;
    const auto length = static_cast<int64> (speech.getNumSamples());
    const auto& spans = reading.spans;
    const auto pauseAfter = [&] (std::size_t word) { return middleOf ({ spans[word].end, spans[word + 1].start }); };
    const auto midWord = middleOf (spans[7]);

    // The same words read again, a little later and softer, in a room of their own.
    const ReadAloud again (readings[0], 6);
    const auto readAgain = [&] (SampleRange range)
    {
        // Read later, a pickup to the chapter's end runs out of the second reading a moment early: silence ends it.
        const auto from = static_cast<int> (range.start + second / 50), count = static_cast<int> (range.length());
        const auto available = std::min (count, again.audio.getNumSamples() - from);
        Audio pickup (again.audio.getNumChannels(), count);
        pickup.clear();

        for (int channel = 0; channel < pickup.getNumChannels(); ++channel)
            pickup.addFrom (channel, 0, again.audio, channel, from, available, 0.8f);

        return pickup;
    };

    const auto inOneTake = [&] (Studio& studio) { appendAudio (studio.chapter, studio.scratch / "take.wav", speech); };
    const auto inTwoTakes = [&] (Studio& studio)
    {
        appendAudio (studio.chapter, studio.scratch / "first.wav", excerpt (speech, 0, int (midWord)));
        appendAudio (studio.chapter, studio.scratch / "second.wav",
                     excerpt (speech, int (midWord), int (length - midWord)));
    };
    const auto masterAll = [] (Studio& studio)
    {
        AcxResult ignored;
        ASSERT_TRUE (masterChapter (studio.chapter, studio.folder, {}, ignored, studio.error)) << studio.error;
    };
    const auto press = [] (Studio& studio, SampleRange range)
    {
        ASSERT_TRUE (masterRawWithin (studio.chapter, studio.folder, {}, range.start, range.end, studio.error))
            << studio.error;
    };
    const auto pressAll = [=] (Studio& studio) { press (studio, { 0, studio.chapter.length() }); };
    const auto inTurn = [=] (std::vector<SampleRange> ranges)
    {
        return [=] (Studio& studio)
        {
            for (const auto& range : ranges)
                press (studio, range);
        };
    };
    const auto louderFrom = [] (int64 at) -> std::function<void (Studio&)>
    { return [at] (Studio& studio) { studio.chapter.adjustGain (at, studio.chapter.length(), 3.0); }; };

    struct Case
    {
        std::string name;
        std::function<void (Studio&)> makeChapter, master;
        std::vector<int64> joins;
    };

    std::vector<Case> cases;

    // The chapter mastered, a pickup laid over a selection and mastered. Where the selection ends in a word the
    // narrator reads up to that word and stops.
    for (const auto& [where, end, readUpTo] :
         { std::tuple ("a pause", pauseAfter (9), pauseAfter (9)), std::tuple ("mid-word", midWord, spans[7].start),
           std::tuple ("8 ms into a word", onsetOf (reading, 7) + second / 125, spans[7].start) })
    {
        const SampleRange selection { pauseAfter (4), end }, pickup { selection.start, readUpTo };
        const auto layPickup = [=] (Studio& studio)
        {
            inOneTake (studio);
            masterAll (studio);
            const auto take = addTake (studio.chapter, writeWav (studio.scratch / "pickup.wav", readAgain (pickup)));
            studio.chapter.replaceRange (selection.start, selection.end, take, 0, pickup.length(), false);
        };
        cases.push_back ({ std::string ("a pickup into a mastered chapter, ending at ") + where,
                           layPickup,
                           pressAll,
                           { pickup.start, pickup.end } });
    }

    // A take punched in mid-word over the rest of the first, so that the first still holds what it replaced.
    const auto punchedIn = [&] (Studio& studio)
    {
        inOneTake (studio);
        const auto take =
            addTake (studio.chapter, writeWav (studio.scratch / "punch-in.wav", readAgain ({ midWord, length })));
        studio.chapter.replaceRange (midWord, length, take, 0, length - midWord, false);
    };

    cases.push_back (
        { "a punch-in mid-word, the take before it mastered", punchedIn, inTurn ({ { 0, midWord } }), { midWord } });
    cases.push_back ({ "a punch-in mid-word, both mastered in turn",
                       punchedIn,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "two takes, the first mastered", inTwoTakes, inTurn ({ { 0, midWord } }), { midWord } });
    cases.push_back ({ "two takes, the first mastered, then the second",
                       inTwoTakes,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "two takes, the second mastered, then the first",
                       inTwoTakes,
                       inTurn ({ { midWord, length }, { 0, midWord } }),
                       { midWord } });
    cases.push_back ({ "one take, the first half mastered, then the second",
                       inOneTake,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "one take, the second half mastered, then the first",
                       inOneTake,
                       inTurn ({ { midWord, length }, { 0, midWord } }),
                       { midWord } });

    const auto intoAWord = onsetOf (reading, 7) + second / 125;
    cases.push_back ({ "one take, up to 8 ms into a word mastered, then the rest",
                       inOneTake,
                       inTurn ({ { 0, intoAWord }, { intoAWord, length } }),
                       { intoAWord } });

    for (const auto& [where, at] : { std::pair ("at a pause", pauseAfter (4)), std::pair ("mid-word", midWord) })
    {
        const auto softer = [at] (Studio& studio) { studio.chapter.adjustGain (0, at, -3.0); };
        const auto masterInTurn = inTurn ({ { at, length }, { 0, at } });

        for (const auto& [which, change] :
             { std::pair (", the second made louder, ", louderFrom (at)),
               std::pair (", the first made softer, ", std::function<void (Studio&)> (softer)) })
            cases.push_back ({ std::string ("two masters") + which + where,
                               [=] (Studio& studio) { inOneTake (studio), change (studio); },
                               [=] (Studio& studio) { masterInTurn (studio), change (studio); },
                               { at } });
    }

    const auto withAnIntro = [&] (Studio& studio)
    {
        const auto intro = excerpt (ReadAloud (readings[4]).audio, 0, int (pauseAfter (4)));
        inOneTake (studio);
        masterAll (studio);
        const auto take = addTake (studio.chapter, writeWav (studio.scratch / "intro.wav", intro));
        studio.chapter.replaceRange (0, 0, take, 0, intro.getNumSamples(), false);
    };
    cases.push_back ({ "an intro before a mastered chapter", withAnIntro, pressAll, { pauseAfter (4) } });

    // The previous version kept a copy of the raw audio that followed a master in its take, just as it played.
    const auto savedByTheLastVersion = [&] (Studio& studio)
    {
        Studio earlier (speech);
        ASSERT_TRUE (masterRange (earlier.chapter, earlier.folder, {}, 0, midWord, earlier.error)) << earlier.error;
        const auto kept = static_cast<int> (std::llround (Chapter::keptAroundSeconds * second));
        auto master = excerpt (readAudio (earlier.chapter.takes.back()->file), 0, int (midWord) + kept);
        master.copyFrom (0, int (midWord), speech, 0, int (midWord), kept);
        writeWav (studio.scratch / "take.wav", speech);
        writeWav (studio.scratch / "master.wav", master);

        const auto text = R"({ "rate": 44100.0, "channels": 1, "takes": [ "take.wav", "master.wav" ], "segments": [
            { "take": 1, "start": 0, "len": )"
                          + juce::String (midWord) + R"(, "mastered": true, "gain": 1.0 },
            { "take": 0, "start": )"
                          + juce::String (midWord) + R"(, "len": )" + juce::String (length - midWord)
                          + R"(, "mastered": false, "gain": 1.0 } ] })";
        ASSERT_TRUE (studio.chapter.fromJson (text, studio.scratch.folder, studio.error)) << studio.error;
    };
    cases.push_back ({ "beside a master saved by the last version", savedByTheLastVersion, pressAll, { midWord } });

    for (const auto& [name, makeChapter, master, joins] : cases)
    {
        SCOPED_TRACE (name);
        Studio studio;
        makeChapter (studio);
        const auto rawEdits = studio.chapter.segments;
        const auto before = readAll (studio.chapter);
        master (studio);
        const auto after = readAll (studio.chapter);

        for (const auto join : joins)
        {
            const auto mastered = soundOfJoin (studio.chapter, after, join);
            const auto masteredEdits = std::exchange (studio.chapter.segments, rawEdits);
            const auto raw = soundOfJoin (studio.chapter, before, join);
            studio.chapter.segments = masteredEdits;

            SCOPED_TRACE ("the join at " + std::to_string (join) + ": raw " + raw.figures() + "; mastered "
                          + mastered.figures());
            EXPECT_LE (mastered.burstDb, std::max (raw.burstDb, 0.0) + allowedDb);
            EXPECT_LE (mastered.stepRatio, std::max (raw.stepRatio, smoothStepRatio) * allowedRatio);
            EXPECT_GE (mastered.dipDb, raw.dipDb - allowedDb);
        }
    }
}

float amplitudeFor (double roomDb)
{
    // Noise that is even between its extremes has an RMS level of its amplitude over the square root of 3.
    return juce::Decibels::decibelsToGain (static_cast<float> (roomDb)) * std::sqrt (3.0f);
}

constexpr int tenMs = second / 100;
constexpr double audibleOverRoomDb = 6.0;

std::vector<double> levelsOf (const Audio& word, float gain)
{
    std::vector<double> levelsDb;

    for (int start = 0; start + tenMs <= word.getNumSamples(); start += tenMs)
        levelsDb.push_back (rmsDbOf (word, start, tenMs) + juce::Decibels::gainToDecibels (gain));

    return levelsDb;
}

/** A word as it sounds, without the silence that the recording holds around it: from the first to the last 10 ms
    that stand 12 dB over the recording's own room, its quietest tenth.
*/
Audio spoken (const juce::String& path)
{
    constexpr double soundOverRoomDb = 12.0;

    const auto recording = readRecording (path, words);
    const auto levelsDb = levelsOf (recording, 1.0f);
    auto sorted = levelsDb;
    std::ranges::sort (sorted);
    const auto soundDb = sorted[sorted.size() / 10] + soundOverRoomDb;
    const auto isSound = [soundDb] (double levelDb) { return levelDb > soundDb; };
    const auto first = static_cast<int> (std::ranges::find_if (levelsDb, isSound) - levelsDb.begin());
    const auto last = static_cast<int> (levelsDb.rend() - std::find_if (levelsDb.rbegin(), levelsDb.rend(), isSound));
    return excerpt (recording, first * tenMs, (last - first) * tenMs);
}

enum class Master
{
    whole,
    bodyOnly ///< The room before the first word and after the last is left raw.
};

/** A voice reading a first word, a pause, four phrases, a pause and a last word, in a room. */
struct Narration
{
    const char* what;
    const char* language;
    double roomDb, voiceDb;         ///< The room's RMS level, and the gain given to the recordings.
    double firstWordDb, lastWordDb; ///< How much softer than the reading these are.
    double pauseSeconds;            ///< Around the reading.
    const char* lastWord;
    double pausesUnderRoomDb = 0.0; ///< How much quieter the room between the first word and the last is.
    Master master = Master::whole;
};

/** Where a word laid over a room first stands 6 dB over it, by its own level. */
int audibleFrom (const Audio& word, float gain, double roomDb)
{
    const auto levelsDb = levelsOf (word, gain);
    const auto audible = std::ranges::find_if (levelsDb, [&] (double l) { return l > roomDb + audibleOverRoomDb; });
    return static_cast<int> (audible - levelsDb.begin()) * tenMs;
}

/** Where it last does. */
int audibleUntil (const Audio& word, float gain, double roomDb)
{
    const auto levelsDb = levelsOf (word, gain);
    const auto audible =
        std::find_if (levelsDb.rbegin(), levelsDb.rend(), [&] (double l) { return l > roomDb + audibleOverRoomDb; });
    return static_cast<int> (levelsDb.rend() - audible) * tenMs;
}

/** The narration as the test laid it out, then mastered: where its first word begins and its last word ends are known
    from where they were put, not from any measurement.
*/
struct Narrated
{
    static constexpr double leadSeconds = 2.0, endSeconds = 4.0, wordGapSeconds = 0.05, phrasePauseSeconds = 0.4;

    explicit Narrated (const Narration& narration)
    {
        const auto gain = [&] (double softerDb)
        { return juce::Decibels::decibelsToGain (static_cast<float> (narration.voiceDb - softerDb)); };

        std::vector<std::tuple<int, Audio, float>> laid;
        auto at = juce::roundToInt (leadSeconds * second);
        const auto lay = [&] (const char* word, float wordGain, double secondsAfter)
        {
            auto audio = spoken (juce::String (narration.language) + "/" + word + ".ogg");
            laid.emplace_back (at, audio, wordGain);
            at += audio.getNumSamples() + juce::roundToInt (secondsAfter * second);
        };

        lay ("flower", gain (narration.firstWordDb), narration.pauseSeconds);

        for (int phrase = 0; phrase < 4; ++phrase)
            for (const auto* word : { "ball", "earring", "hair", "eye" })
                lay (word, gain (0.0), word == std::string_view ("eye") ? phrasePauseSeconds : wordGapSeconds);

        at += juce::roundToInt ((narration.pauseSeconds - wordGapSeconds) * second);
        lay (narration.lastWord, gain (narration.lastWordDb), 0.0);

        // Where the first word rises out of the room, and the last sinks back into it.
        const auto roomDb = narration.roomDb;
        const auto [firstStart, firstWord, firstGain] = laid.front();
        const auto [lastStart, lastWord, lastGain] = laid.back();
        firstSound = firstStart + audibleFrom (firstWord, firstGain, roomDb);
        lastSound = lastStart + audibleUntil (lastWord, lastGain, roomDb);
        const auto end = at;
        raw = noise (end + juce::roundToInt (endSeconds * second), amplitudeFor (narration.roomDb), 5);

        raw.applyGain (firstStart + firstWord.getNumSamples(), lastStart - firstStart - firstWord.getNumSamples(),
                       juce::Decibels::decibelsToGain (static_cast<float> (-narration.pausesUnderRoomDb)));

        for (const auto& [start, word, wordGain] : laid)
            raw.addFrom (0, start, word, 0, 0, word.getNumSamples(), wordGain);

        audio = readAll (Mastered (raw).chapter);

        if (narration.master == Master::bodyOnly)
        {
            const auto margin = second / 20;
            audio.copyFrom (0, 0, raw, 0, 0, firstStart - margin);
            audio.copyFrom (0, end + margin, raw, 0, end + margin, raw.getNumSamples() - end - margin);
        }

        // Mastering can lift a soft word's rise and decay further out of the room: they are speech while they stand
        // 6 dB over the room, as mastered, that the test left before and after the words.
        constexpr double liftedOverRoomDb = 6.0;
        const auto levelAt = [this] (int start) { return rmsDbOf (audio, start, tenMs); };
        const auto headRoomDb = rmsDbOf (audio, second / 2, second);
        const auto tailRoomDb = rmsDbOf (audio, audio.getNumSamples() - 3 * second, 2 * second);

        while (firstSound >= tenMs && levelAt (firstSound - tenMs) > headRoomDb + liftedOverRoomDb)
            firstSound -= tenMs;

        while (lastSound + tenMs <= audio.getNumSamples() && levelAt (lastSound) > tailRoomDb + liftedOverRoomDb)
            lastSound += tenMs;
    }

    Audio raw, audio;
    int firstSound = 0, lastSound = 0;
};

/** Where a range of the chapter's audio lies in an exported WAV, found by matching samples: the file's sample for the
    chapter's sample `i` is at `i` + the answer. None when the range is not in the file whole.
*/
std::optional<int> offsetInFile (const Audio& file, const Audio& chapter, int from, int to)
{
    constexpr float quantum = 1.0e-6f;
    constexpr int matching = 64;

    int loudest = from;

    for (int i = from; i < to; ++i)
        if (std::abs (chapter.getSample (0, i)) > std::abs (chapter.getSample (0, loudest)))
            loudest = i;

    for (int i = 0; i + matching <= file.getNumSamples(); ++i)
    {
        auto matches = true;

        for (int k = 0; k < matching && matches; ++k)
            matches = loudest + k < chapter.getNumSamples()
                      && std::abs (file.getSample (0, i + k) - chapter.getSample (0, loudest + k)) <= quantum;

        if (matches)
        {
            const auto offset = i - loudest;

            const auto whole =
                from + offset >= 0 && to + offset <= file.getNumSamples()
                && largestDifference (excerpt (file, from + offset, to - from), excerpt (chapter, from, to - from))
                       <= quantum;
            return whole ? std::optional (offset) : std::nullopt;
        }
    }

    return std::nullopt;
}

/** The head and the tail of room that a file really has, from where the narration's words are in it. */
struct TrueEnds
{
    double headSeconds, tailSeconds;
};

/** None, and a failure that says how much of the speech there is room for, when a word is not in the file. */
std::optional<TrueEnds> endsOf (const juce::File& wav, const Narrated& narrated)
{
    const auto file = readAudio (wav);
    const auto offset = offsetInFile (file, narrated.audio, narrated.firstSound, narrated.lastSound);

    if (! offset)
    {
        ADD_FAILURE() << "Not every word is in the file: it is " << file.getNumSamples() / static_cast<double> (second)
                      << " s long, for " << (narrated.lastSound - narrated.firstSound) / static_cast<double> (second)
                      << " s of speech";
        return std::nullopt;
    }

    return TrueEnds { (narrated.firstSound + *offset) / static_cast<double> (second),
                      (file.getNumSamples() - narrated.lastSound - *offset) / static_cast<double> (second) };
}

const Narration narrations[] {
    { "English, a soft first and last word after long pauses", "en", -70.0, -20.0, 20.0, 20.0, 1.2, "coat" },
    { "English, softer still after short pauses, ending on a released t", "en", -75.0, -16.0, 26.0, 0.0, 0.6, "hat" },
    { "Lithuanian, a first and last word 24 dB under the reading in a loud room", "lt", -55.0, 0.0, 24.0, 24.0, 1.2,
      "hair" },
    { "Lithuanian, the pauses 20 dB under the ends", "lt", -70.0, -6.0, 0.0, 20.0, 0.6, "coat", 20.0 },
    { "Lithuanian, room tone 9 dB under the room in every pause", "lt", -66.0, -6.0, 20.0, 0.0, 1.2, "hat", 9.0 },
    { "Greek, a raw head and tail before and after a mastered reading", "el", -66.0, -8.0, 0.0, 0.0, 1.2, "hat", false,
      Master::bodyOnly },
    { "Greek, raw ends, quiet pauses, and a soft last word", "el", -63.0, -8.0, 0.0, 20.0, 0.6, "coat", 20.0,
      Master::bodyOnly },
};

TEST (RecordedSpeech, AnExportKeepsEveryWordAndItsVerdictReadsTheFilesEnds)
{
    // The ends of the knobs' ranges and the defaults.
    const std::pair<double, double> endsAsked[] { { 0.5, 1.0 }, { 0.75, 3.5 }, { 1.0, 5.0 } };

    for (const auto& narration : narrations)
    {
        const Narrated narrated (narration);
        Studio studio (narrated.audio);

        for (const auto& [head, tail] : endsAsked)
        {
            const auto trace =
                juce::String (narration.what) + ", head " + juce::String (head) + " and tail " + juce::String (tail);
            SCOPED_TRACE (trace);
            const auto wav = exported (studio, { .format = ExportSettings::wav24, .head = head, .tail = tail });
            const auto truth = endsOf (studio.folder.getChildFile ("out.wav"), narrated);

            if (! truth)
                continue;

            expectRoomOf (head, truth->headSeconds);
            expectRoomOf (tail, truth->tailSeconds);

            // The MP3 holds what the WAV holds, as its encoder leaves it.
            const auto mp3 = exported (studio, { .format = ExportSettings::mp3At320, .head = head, .tail = tail });

            for (const auto& result : { wav, mp3 })
            {
                expectRoomOf (result.headSeconds, truth->headSeconds);
                expectRoomOf (result.tailSeconds, truth->tailSeconds);
                EXPECT_NEAR (result.headSeconds, head, withinSeconds);
                EXPECT_NEAR (result.tailSeconds, tail, withinSeconds);
                EXPECT_EQ (acx::verdict (result), meets);
            }
        }
    }
}

TEST (RecordedSpeech, AClickInTheRoomAWordAwayFailsTheExportInQuietRoomsAndLoudOnes)
{
    constexpr int fromSpeech = second / 10;
    constexpr ExportSettings settings { .format = ExportSettings::wav24, .head = 0.75, .tail = 3.5 };

    // In the loud room the gate's release after the last word reaches furthest into the room.
    const Narration loudEnds { "Lithuanian, a loud last word in a loud room", "lt", -55.0, 0.0, 0.0, 0.0, 0.6, "coat" };

    for (const auto& narration : { narrations[1], narrations[2], loudEnds })
    {
        const Narrated narrated (narration);

        for (const auto before : { true, false })
        {
            SCOPED_TRACE (juce::String (narration.what) + (before ? ", before the first word" : ", after the last"));
            auto clicked = narrated.audio;
            addClick (clicked,
                      before ? narrated.firstSound - fromSpeech - clickSamples : narrated.lastSound + fromSpeech);
            Studio studio (clicked);

            const auto result = exported (studio, settings);
            const auto truth = endsOf (studio.folder.getChildFile ("out.wav"), narrated);
            EXPECT_EQ (acx::verdict (result), "There is something in the head or the tail");

            if (! truth)
                continue;

            expectRoomOf (result.headSeconds, truth->headSeconds);
            expectRoomOf (result.tailSeconds, truth->tailSeconds);
        }
    }
}
} // namespace
} // namespace bv::test
