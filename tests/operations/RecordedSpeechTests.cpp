#include "dsp/Resampler.h"
#include "operations/Export.h"
#include "operations/Mastering.h"

#include "Recordings.h"

#include <span>

// Exports of recorded speech, each judged by the file it wrote against where the test laid the words.

namespace bv::test
{
namespace
{
constexpr int clickSamples = second * 3 / 1000;

/** A mouth click: 3 ms of noise that peaks at -20 dB, or as long a burst as asked. */
void addClick (Audio& audio, int position, int samples = clickSamples)
{
    audio.addFrom (0, position, noise (samples, 0.1f, 9), 0, 0, samples);
}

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

/** A word that a synthesised voice says, whispered or held, where a recording has none such. */
struct Said
{
    const char* voice = nullptr; ///< None: the narration's own recording is read.
    int wordsPerMinute = 0;
    const char* text = nullptr;
};

/** What the voice says, at the test's rate, from its first sound to its last, as loud on average as `match`. */
Audio say (const Said& said, const Audio& match)
{
    const ScratchFolder scratch;
    const auto file = scratch / "said.wav";
    juce::ChildProcess speaker;

    if (! speaker.start (juce::StringArray { "espeak-ng", "-v", said.voice, "-s", juce::String (said.wordsPerMinute),
                                             "-w", file.getFullPathName(), said.text })
        || ! speaker.waitForProcessToFinish (30000) || speaker.getExitCode() != 0)
        throw std::runtime_error ("Could not run espeak-ng: scripts/setup test installs it");

    const auto voiced = readAudio (file);
    const Resampler resampler (22050.0, second);
    const auto length = static_cast<int> (resampler.outputLength (voiced.getNumSamples()));
    Audio audio (1, length);
    resampler.process (voiced, 0, 0, length, audio, 0);

    const auto isSound = [&audio] (int start) { return audio.getMagnitude (0, start, tenMs) > 1.0e-4f; };
    auto first = 0, end = length / tenMs * tenMs;

    while (first < end && ! isSound (first))
        first += tenMs;

    while (end > first && ! isSound (end - tenMs))
        end -= tenMs;

    auto sound = excerpt (audio, first, end - first);
    sound.applyGain (match.getRMSLevel (0, 0, match.getNumSamples()) / sound.getRMSLevel (0, 0, sound.getNumSamples()));
    return sound;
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
    Said first = {}, last = {}; ///< In place of the first word or the last.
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

    /** `beforeMastering` may change the raw audio, knowing where the words are in it. */
    explicit Narrated (const Narration& narration,
                       const std::function<void (Audio&, int firstSound, int lastSound)>& beforeMastering = {})
    {
        const auto gain = [&] (double softerDb)
        { return juce::Decibels::decibelsToGain (static_cast<float> (narration.voiceDb - softerDb)); };

        std::vector<std::tuple<int, Audio, float>> laid;
        auto at = juce::roundToInt (leadSeconds * second);
        const auto lay = [&] (const char* word, float wordGain, double secondsAfter, const Said& said = {})
        {
            auto audio = spoken (juce::String (narration.language) + "/" + word + ".ogg");

            if (said.voice != nullptr)
                audio = say (said, audio);

            laid.emplace_back (at, audio, wordGain);
            at += audio.getNumSamples() + juce::roundToInt (secondsAfter * second);
        };

        lay ("flower", gain (narration.firstWordDb), narration.pauseSeconds, narration.first);

        for (int phrase = 0; phrase < 4; ++phrase)
            for (const auto* word : { "ball", "earring", "hair", "eye" })
                lay (word, gain (0.0), word == std::string_view ("eye") ? phrasePauseSeconds : wordGapSeconds);

        at += juce::roundToInt ((narration.pauseSeconds - wordGapSeconds) * second);
        lay (narration.lastWord, gain (narration.lastWordDb), 0.0, narration.last);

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

        if (beforeMastering)
            beforeMastering (raw, firstSound, lastSound);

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

        // And the breath that begins a whisper, under the room before mastering, can stand over it after.
        for (auto start = firstStart; start + tenMs <= firstSound; start += tenMs)
            if (levelAt (start) > headRoomDb + liftedOverRoomDb)
            {
                firstSound = start;
                break;
            }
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

/** Both ends of a verdict against the room that the file really has at each. */
void expectRoomsOf (const AcxResult& result, const TrueEnds& truth)
{
    expectRoomOf (result.headSeconds, truth.headSeconds);
    expectRoomOf (result.tailSeconds, truth.tailSeconds);
}

/** A clean reading exported as asked: its ends within 50 ms of what was asked, and a file that passes. */
void expectAsAsked (const AcxResult& result, double head, double tail)
{
    EXPECT_NEAR (result.headSeconds, head, withinSeconds);
    EXPECT_NEAR (result.tailSeconds, tail, withinSeconds);
    EXPECT_EQ (acx::verdict (result), meets);
}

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
                expectRoomsOf (result, *truth);
                expectAsAsked (result, head, tail);
            }
        }
    }
}

TEST (RecordedSpeech, AClickAWordOrMoreAwayFailsTheExportInEveryRoom)
{
    constexpr auto clickedEnd = "There is something in the head or the tail";

    // In the loud rooms the gate's release after the last word reaches furthest into the room, and mastering a click
    // with the reading lifts the room between them.
    const Narration rooms[] {
        narrations[1],
        { "Lithuanian, soft ends in a room at -65 dB", "lt", -65.0, -6.0, 20.0, 20.0, 1.2, "hair" },
        narrations[2],
        { "Lithuanian, a loud last word in a loud room", "lt", -55.0, 0.0, 0.0, 0.0, 0.6, "coat" },
        { "English, a room at -50 dB", "en", -50.0, -10.0, 0.0, 0.0, 0.6, "hat" },
    };

    const ExportSettings exports[] { { .format = ExportSettings::wav24, .head = 0.75, .tail = 3.5 },
                                     { .format = ExportSettings::mp3At320, .head = 0.5, .tail = 1.0 } };

    for (const auto& narration : rooms)
    {
        const Narrated clean (narration);

        for (const auto fromSpeechMs : { 100, 120, 200 })
            for (const auto before : { true, false })
                for (const auto beforeMastering : { false, true })
                {
                    const auto at = [&] (int firstSound, int lastSound)
                    {
                        const auto fromSpeech = second * fromSpeechMs / 1000;
                        return before ? firstSound - fromSpeech - clickSamples : lastSound + fromSpeech;
                    };

                    std::optional<Narrated> remastered;
                    int clickAt = at (clean.firstSound, clean.lastSound);

                    if (beforeMastering)
                        remastered.emplace (narration, [&] (Audio& raw, int firstSound, int lastSound)
                                            { addClick (raw, clickAt = at (firstSound, lastSound)); });

                    const auto& narrated = beforeMastering ? *remastered : clean;
                    auto clicked = narrated.audio;

                    if (! beforeMastering)
                        addClick (clicked, clickAt);

                    // The chain's de-click may take the click out, and then there is nothing to fail.
                    const auto clickPeakDb = juce::Decibels::gainToDecibels (
                        clicked.getMagnitude (0, clickAt - tenMs, clickSamples + 2 * tenMs), -200.0f);
                    Studio studio (clicked);

                    for (const auto& settings : exports)
                    {
                        SCOPED_TRACE (juce::String (narration.what) + ", a click " + juce::String (fromSpeechMs)
                                      + " ms " + (before ? "before the first word" : "after the last")
                                      + (beforeMastering ? ", mastered with it" : ", after mastering") + ", in "
                                      + settings.fileExtension() + ", peaking at " + juce::String (clickPeakDb, 1)
                                      + " dB");

                        const auto result = exported (studio, settings);

                        if (clickPeakDb > acx::maxHeadTailPeakDb)
                        {
                            EXPECT_EQ (acx::verdict (result), clickedEnd);
                            EXPECT_GT (before ? result.headPeakDb : result.tailPeakDb, clickPeakDb - 3.0);
                        }

                        // Mastered with the click, the room that it lets in counts towards the word as the test
                        // measures it, so that end is judged by its peak alone.
                        if (! settings.isMp3())
                            if (const auto truth = endsOf (studio.folder.getChildFile ("out.wav"), narrated))
                            {
                                if (! (beforeMastering && before))
                                    expectRoomOf (result.headSeconds, truth->headSeconds);

                                if (! (beforeMastering && ! before))
                                    expectRoomOf (result.tailSeconds, truth->tailSeconds);
                            }
                    }
                }
    }
}

TEST (RecordedSpeech, AMouthNoiseLongerThanAClickMasteredWithTheReadingFailsTheExport)
{
    // 5 to 13 ms of noise, 100 ms from the word: longer than a click, and still far shorter than any sound of speech.
    constexpr int fromSpeech = second / 10;

    const struct
    {
        Narration narration;
        bool before;
    } bursts[] {
        { { "Lithuanian, soft ends in a room at -65 dB", "lt", -65.0, -6.0, 20.0, 20.0, 1.2, "hair" }, true },
        { narrations[1], false },
        { { "English, a room at -50 dB", "en", -50.0, -10.0, 0.0, 0.0, 0.6, "hat" }, true },
        { { "English, a room at -50 dB", "en", -50.0, -10.0, 0.0, 0.0, 0.6, "hat" }, false },
    };

    for (const auto burstMs : { 5, 8, 13 })
        for (const auto& [narration, before] : bursts)
        {
            const auto burstSamples = second * burstMs / 1000;
            int burstAt = 0;
            const Narrated narrated (narration,
                                     [&] (Audio& raw, int firstSound, int lastSound)
                                     {
                                         burstAt =
                                             before ? firstSound - fromSpeech - burstSamples : lastSound + fromSpeech;
                                         addClick (raw, burstAt, burstSamples);
                                     });
            const auto burstPeakDb = juce::Decibels::gainToDecibels (
                narrated.audio.getMagnitude (0, burstAt - tenMs, burstSamples + 2 * tenMs), -200.0f);
            Studio studio (narrated.audio);

            // The chain's de-click may take the burst out, and then there is nothing to fail.
            if (burstPeakDb <= acx::maxHeadTailPeakDb)
                continue;

            for (const auto format : { ExportSettings::wav24, ExportSettings::mp3At320 })
            {
                const ExportSettings settings { .format = format, .head = 0.75, .tail = 3.5 };
                SCOPED_TRACE (juce::String (narration.what) + ", a burst of " + juce::String (burstMs) + " ms "
                              + (before ? "before the first word" : "after the last") + ", in "
                              + settings.fileExtension() + ", peaking at " + juce::String (burstPeakDb, 1) + " dB");
                const auto result = exported (studio, settings);
                EXPECT_EQ (acx::verdict (result), "There is something in the head or the tail");
                EXPECT_GT (before ? result.headPeakDb : result.tailPeakDb, burstPeakDb - 3.0);
            }
        }
}

TEST (RecordedSpeech, ASteadySoftWordAtEitherEndIsKeptWhole)
{
    // Whispered slowly over a second, and at a normal rate; a vowel held for 0.7 s. Each 24 to 28 dB under the
    // reading, after a pause, with seconds of room beyond it. And a soft recorded word between a raw end and pauses
    // that mastering made far quieter than the room.
    constexpr Said slowWhisper { "en+whisper", 70, "goodbye" }, whisper { "en+whisper", 160, "goodbye" },
        heldVowel { "en", 175, "[[A:::::::::::]]" }, recorded {};

    const Narration steady[] {
        { "a slow whisper last, in a room at -75 dB", "en", -75.0, -16.0, 0.0, 26.0, 0.6, "hat", 0.0, Master::whole,
          recorded, slowWhisper },
        { "a slow whisper first, in a room at -65 dB", "en", -65.0, -10.0, 28.0, 0.0, 0.6, "coat", 0.0, Master::whole,
          slowWhisper },
        { "a whisper first and last, in a room at -70 dB", "en", -70.0, -12.0, 24.0, 24.0, 1.2, "coat", 0.0,
          Master::whole, whisper, whisper },
        { "a held vowel last, in a room at -65 dB", "lt", -65.0, -6.0, 0.0, 24.0, 0.6, "hat", 0.0, Master::whole,
          recorded, heldVowel },
        { "a held vowel first, in a room at -55 dB", "lt", -55.0, 0.0, 24.0, 0.0, 0.6, "coat", 0.0, Master::whole,
          heldVowel },
        { "a held vowel last in a raw tail at -66 dB", "el", -66.0, -8.0, 0.0, 26.0, 1.2, "coat", 0.0, Master::bodyOnly,
          recorded, heldVowel },
        { "a soft first word after a raw head at -60 dB, quiet pauses", "lt", -60.0, 0.0, 20.0, 0.0, 0.6, "hat", 20.0,
          Master::bodyOnly },
    };

    // The corners of the panel's knobs, the defaults, and two between.
    const std::pair<double, double> endsAsked[] {
        { 0.5, 1.0 }, { 0.75, 3.5 }, { 1.0, 5.0 }, { 0.6, 2.2 }, { 0.9, 4.4 }
    };

    for (const auto& narration : steady)
    {
        const Narrated narrated (narration);
        Studio studio (narrated.audio);

        for (const auto& [head, tail] : endsAsked)
            for (const auto format : { ExportSettings::wav24, ExportSettings::mp3At320 })
            {
                const ExportSettings settings { .format = format, .head = head, .tail = tail };
                SCOPED_TRACE (juce::String (narration.what) + " in " + settings.fileExtension() + ", head "
                              + juce::String (head) + " and tail " + juce::String (tail));
                const auto result = exported (studio, settings);

                if (format == ExportSettings::wav24)
                {
                    if (const auto truth = endsOf (studio.folder.getChildFile ("out.wav"), narrated))
                    {
                        expectRoomOf (head, truth->headSeconds);
                        expectRoomOf (tail, truth->tailSeconds);
                        expectRoomsOf (result, *truth);
                    }
                }

                expectAsAsked (result, head, tail);
            }
    }
}

TEST (RecordedSpeech, TheVerdictReadsTheSameEndsWhereverTheWindowsFall)
{
    // Soft first and last words 24 dB under the reading, whose syllables stand over a loud room for about as long as
    // a word; quiet pauses. Each case is exported again with a little more room before it.
    const Narration ends[] {
        { "Greek, soft ends in a room at -55 dB, quiet pauses", "el", -55.0, -8.0, 24.0, 24.0, 0.6, "hat", 20.0 },
        { "Lithuanian, soft ends in a room at -65 dB", "lt", -65.0, -6.0, 20.0, 20.0, 1.2, "hair" },
    };

    const std::pair<double, double> endsAsked[] { { 0.5, 1.0 }, { 0.75, 3.5 }, { 0.6, 2.2 } };
    constexpr double windowSeconds = 0.02;

    for (const auto& narration : ends)
    {
        const Narrated narrated (narration);

        for (const auto& [head, tail] : endsAsked)
        {
            std::optional<AcxResult> unshifted;

            for (const auto shiftMs : { 0, 5, 10, 15 })
            {
                SCOPED_TRACE (juce::String (narration.what) + ", head " + juce::String (head) + " and tail "
                              + juce::String (tail) + ", " + juce::String (shiftMs) + " ms more room before it");

                // More of the room before it: a stretch of the head's own noise.
                const auto extra = second * shiftMs / 1000;
                auto shifted = narrated;
                shifted.audio.setSize (1, narrated.audio.getNumSamples() + extra);
                shifted.audio.copyFrom (0, 0, narrated.audio, 0, second / 2, extra);
                shifted.audio.copyFrom (0, extra, narrated.audio, 0, 0, narrated.audio.getNumSamples());
                shifted.firstSound += extra;
                shifted.lastSound += extra;

                Studio studio (shifted.audio);
                const auto result = exported (studio, { .format = ExportSettings::wav24, .head = head, .tail = tail });

                if (const auto truth = endsOf (studio.folder.getChildFile ("out.wav"), shifted))
                    expectRoomsOf (result, *truth);

                if (! unshifted)
                {
                    unshifted = result;
                    continue;
                }

                EXPECT_EQ (acx::verdict (result), acx::verdict (*unshifted));
                EXPECT_LE (std::abs (result.headSeconds - unshifted->headSeconds), windowSeconds + 1.0e-9);
                EXPECT_LE (std::abs (result.tailSeconds - unshifted->tailSeconds), windowSeconds + 1.0e-9);
            }
        }
    }
}
} // namespace
} // namespace bv::test
