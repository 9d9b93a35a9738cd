/*
 * Drives the running program through whole narrations: speech is played into a simulated booth,
 * keys and dialogs work the window, and results are read back from the stored session, the take's
 * file, the exported MP3 and the speakers. Recorded audio is compared with what the booth's
 * microphone heard, not with the text. The order of steps matters, because the fixture's take
 * stands for the latest one and changes when another begins.
 */
#include "end-to-end/harness/Narration.h"
#include "platform/UserFolders.h"

namespace bv::test
{
namespace
{
constexpr auto firstSentence = "The ferry left at six, and by seven the island had sunk behind a bank of cloud.";
// Shares its first words with the second sentence and goes wrong at the last, dock for deck, so
// the punch replaces a misreading of the same line.
constexpr auto fluff = "Martha stayed on dock.";
constexpr auto secondSentence = "Martha stayed on deck, because the saloon smelled of wet coats and somebody's "
                                "sandwiches. She had promised to write as soon as she landed.";

/** A figure from sox's statistics of a file, after some effects. */
double soxFigure (const juce::File& file, const juce::String& name, const juce::String& effects = {})
{
    juce::StringArray command { "sox", file.getFullPathName(), "-n" };
    // Without the trim, an empty list of effects would leave a leading space, and so an empty
    // argument for sox.
    command.addTokens ((effects + " stats").trim(), false);
    // A name that sox did not print leaves an empty string here, on which stod throws.
    return std::stod (run (command).fromFirstOccurrenceOf (name, false, false).toStdString());
}

juce::String ffprobe (const juce::File& file, const juce::String& entries)
{
    return run (
        { "ffprobe", "-v", "error", "-show_entries", entries, "-of", "default=nw=1:nk=1", file.getFullPathName() });
}

/** Judged by other programs, and against ACX's own limits, so that a fault in our meter cannot hide one in the file. */
void expectAcxWouldAccept (const juce::File& mp3)
{
    EXPECT_EQ (ffprobe (mp3, "stream=codec_name,sample_rate,channels,bit_rate"), "mp3\n44100\n1\n320000");

    // A frame of 1152 samples at 320 kbit/s takes 320000 / 8 * 1152 / 44100 = 1044.9 bytes, so a
    // constant rate mixes frames of 1044 and 1045.
    for (const auto& frameBytes : juce::StringArray::fromLines (ffprobe (mp3, "packet=size")))
        ASSERT_TRUE (frameBytes == "1044" || frameBytes == "1045") << "not a constant bit rate: " << frameBytes;

    const auto wav = mp3.withFileExtension ("wav");
    run ({ "ffmpeg", "-v", "error", "-xerror", "-i", mp3.getFullPathName(), "-c:a", "pcm_s24le",
           wav.getFullPathName() });

    // To sox, 1s is one sample, not one second: the effect drops everything before the first
    // sample above -45 dB. The length lost is the quiet, so 10 s that shrink to 9.3 s began with
    // 0.7 s of it. Reversing first measures the tail in the same way.
    const auto quietBeforeSound = [&] (const juce::String& direction)
    { return soxFigure (wav, "Length s") - soxFigure (wav, "Length s", direction + " silence 1 1s -45d"); };

    // The lower bound on the floors turns away digital silence, which sox prints as -inf and stod
    // reads as minus infinity. The floors are taken over the first 0.5 s and the last 1 s, the
    // least that the head and tail rows allow.
    const struct
    {
        const char* what;
        double measured, least, most;
    } limits[] {
        { "RMS", soxFigure (wav, "RMS lev dB"), -23.0, -18.0 },
        { "peak", soxFigure (wav, "Pk lev dB"), -18.0, -3.0 },
        { "floor in the head", soxFigure (wav, "RMS lev dB", "trim 0 0.5"), -120.0, -60.0 },
        { "floor in the tail", soxFigure (wav, "RMS lev dB", "trim -1"), -120.0, -60.0 },
        { "head", quietBeforeSound (""), 0.5, 1.0 },
        { "tail", quietBeforeSound ("reverse"), 1.0, 5.0 },
    };

    for (const auto& [what, measured, least, most] : limits)
    {
        std::cout << what << ": " << measured << "\n";
        EXPECT_TRUE (least <= measured && measured <= most) << what;
    }
}

struct MainRoad : Narration
{
    /** Reads on into a fluff, goes back to the pause before it, and punches in there. */
    StoredChapter recordWithAPunch()
    {
        beginTake();
        booth.say (firstSentence);
        pause (0.6);
        // Read 0.6 s into a pause of 0.9 s, so that the cut has quiet on both sides.
        const auto inThePause = recorded();
        pause (0.3);
        booth.say (fluff);
        const auto fluffed = press ("Return");

        quilo->placeCursor (inThePause);
        beginTake ("grave");
        booth.say (secondSentence);
        pause (1.0);
        const auto mended = press ("space");

        // The first segment is what is left of the fluffed take, so its length is where the two
        // takes meet.
        const auto join = mended.segments.at (0).len;
        EXPECT_EQ (mended.segments.size(), 2u);
        EXPECT_LT (std::abs (join - inThePause), samplesIn (0.25));
        EXPECT_TRUE (contains (fluffed.audio, mended.clearOfJoins (0, join)));
        EXPECT_TRUE (contains (samplesOf (take), mended.clearOfJoins (join, mended.length())));

        expectTheMicrophoneHeard (fluffed.audio);
        expectTheMicrophoneHeard (samplesOf (take));
        return mended;
    }

    void expectTheSpeakersPlayed (std::span<const float> audio)
    {
        // The wanted audio is prepared once, while the capture is read anew at each try. Silence
        // is taken out of both, so a gap in playback cannot hide a match.
        quilo->waitFor ("the speakers to play it", [&, wanted = withoutSilence ({ audio.begin(), audio.end() })]
                        { return contains (withoutSilence (booth.playedBySpeakers()), wanted); });
    }
};

TEST_F (MainRoad, FromTheFirstTakeToAnMp3ForAcxAndAProjectThatOpensAgain)
{
    const auto recorded = recordWithAPunch();

    quilo->placeCursor (0);
    quilo->press ("space");
    expectTheSpeakersPlayed (recorded.audio);

    quilo->select (samplesIn (2.0), samplesIn (5.0));
    EXPECT_LT (std::abs (recorded.length() - press ("Delete").length() - samplesIn (3.0)), samplesIn (0.25));
    EXPECT_EQ (press ("comma"), recorded);

    const auto mastered = edit ([this] { quilo->master(); });
    EXPECT_EQ (mastered.mastered, recorded.length());

    quilo->exportAs ("Chapter one");
    quilo->acceptVerdict();
    expectAcxWouldAccept (documentsFolder().getChildFile ("Chapter one.mp3"));

    EXPECT_EQ (saveAndQuit(), mastered);
    EXPECT_FALSE (session.exists());

    // The session went with the quit, so the project alone must bring the chapter back, in a
    // session that is looked up afresh.
    launch();
    quilo->openProject (projectName);
    quilo->waitUntilReady();
    EXPECT_EQ (StoredChapter (openSessions()[0]), mastered);

    quilo->press ("space");
    expectTheSpeakersPlayed (mastered.clearOfJoins (0, samplesIn (2.0)));
}

TEST_F (Narration, ACrashInMidTakeLosesNoEditAndUnderASecondOfTheTake)
{
    record (fluff);
    quilo->select (samplesIn (0.5), samplesIn (1.0));
    const auto edited = press ("Delete");

    // The cursor is asked for a second past the end, yet the length checked after recovery allows
    // no gap: the take joins straight on to the chapter.
    quilo->placeCursor (edited.length() + samplesIn (1.0));
    beginTake();
    booth.say (secondSentence);
    quilo->waitFor ("more than can be lost", [this] { return recorded() > samplesIn (7.0); });
    const auto beforeTheCrash = recorded();
    quilo->process.kill();

    launch();
    quilo->pickUp();
    quilo->answer ("The take in progress was recovered");

    const StoredChapter recovered (session);
    const auto takeAudio = samplesOf (take);
    ASSERT_EQ (recovered.length(), edited.length() + std::ssize (takeAudio));
    EXPECT_GT (std::ssize (takeAudio), beforeTheCrash - samplesIn (1.0));
    EXPECT_TRUE (contains (recovered.audio, edited.clearOfJoins (0, edited.length())));
    EXPECT_TRUE (contains (takeAudio, recovered.clearOfJoins (edited.length(), recovered.length())));
    expectTheMicrophoneHeard (takeAudio);

    // The recovered take is a step in the history like any other: comma takes it off and period
    // puts it back.
    EXPECT_EQ (press ("comma"), edited);
    EXPECT_EQ (press ("period"), recovered);
    EXPECT_EQ (saveAndQuit(), recovered);
}

TEST_F (Narration, WhenTheSoundServerDiesInMidTakeTheNarratorIsToldAndTheTakeIsKept)
{
    beginTake();
    booth.say (fluff);
    pause (0.5);
    // The comparison below stops 0.4 s short of this point, within the 0.5 s pause, so it still
    // covers the words.
    const auto beforeItDied = recorded();
    booth.killServer();

    quilo->answer ("The audio device stopped");
    const StoredChapter kept (session);
    ASSERT_GE (kept.length(), beforeItDied);

    // Our own capture of the microphone died too, and may lack its last moments.
    expectTheMicrophoneHeard (kept.clearOfJoins (0, beforeItDied - samplesIn (0.4)));
    EXPECT_EQ (saveAndQuit(), kept);
}

TEST_F (Narration, CancelAndEscapeOnTheClosingQuestionLoseNothing)
{
    for (const auto reply : { Quilo::Answer::lastButton, Quilo::Answer::escape })
    {
        const auto lengthBefore = StoredChapter (session).length();
        beginTake();
        booth.say (fluff);
        // No key ends this take, so closing has to store it. Recording runs on after this reading,
        // hence a least length and not an exact one.
        const auto beforeClosing = recorded();

        quilo->close (reply);
        quilo->waitUntilReady();
        EXPECT_GE (StoredChapter (session).length(), lengthBefore + beforeClosing);
        expectTheMicrophoneHeard (samplesOf (take));
    }

    const StoredChapter bothTakes (session);
    EXPECT_EQ (saveAndQuit(), bothTakes);
}
} // namespace
} // namespace bv::test
