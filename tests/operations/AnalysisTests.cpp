/*
 * Builds synthetic audio whose right answer can be worked out by hand, runs one measurement on it
 * and compares the figures. Buffers from small generators go into a Studio, whose chapter is
 * handed to the level, sibilance and chapter measurements. The head and tail tests write a WAV
 * into a scratch folder instead, because that measurement reads a file. Several cases sit just
 * either side of a limit, so a small shift in a threshold shows up as a failure.
 */
#include "Studio.h"
#include "operations/InputLevel.h"
#include "operations/Measurement.h"
#include "operations/RepeatedAudio.h"
#include "operations/Sibilance.h"

namespace bv::test
{
namespace
{
Audio steady (int numSamples, float level)
{
    return makeAudio (numSamples, [level] (int) { return level; });
}

/** Half a second at -20 dB, then half a second that much quieter. */
Audio twoLevels (float spreadDb)
{
    // The gain is relative to the first half: a spread of 40 makes the second half 0.001, which is
    // -60 dB.
    const auto quiet = 0.1f * juce::Decibels::decibelsToGain (-spreadDb);
    return makeAudio (second, [quiet] (int i) { return i < second / 2 ? 0.1f : quiet; });
}

TEST (InputLevel, ItIsTheLevelOfTheSpeechWithoutItsPauses)
{
    // The spreads of 12.1 and 11.9 bracket the limit for a dynamic reading. At 12.1 both halves
    // count: powers of 0.01 and 0.000617 average to -22.75 dB. At 40 the quiet half lies far under
    // the floor and is left out, so the level stays at -20. The expected floor is 10 dB under the
    // level, but -80 for silence. Power is averaged over the channels, so one silent side costs
    // 3.01 dB.
    const struct
    {
        const char* what;
        Audio audio;
        InputLevel expected;
    } cases[] {
        { "speech and pauses", twoLevels (40.0f), { -20.0, -30.0, 40.0, true } },
        { "just dynamic", twoLevels (12.1f), { -22.75, -32.75, 12.1, true } },
        { "not quite", twoLevels (11.9f), { -22.74, -32.74, 11.9, false } },
        { "one side of two", stereo (steady (second, 0.0f), steady (second, 0.1f)), { -23.01, -33.01, 0.0, false } },
        { "silence", steady (second, 0.0f), { -80.0, -80.0, 0.0, false } },
        { "under 10 ms", steady (440, 0.1f), {} },
    };

    for (const auto& [what, audio, expected] : cases)
    {
        SCOPED_TRACE (what);
        // The temporary Studio lives to the end of this statement, so its chapter is there for the
        // whole call.
        const auto level = measureInputLevel (Studio (audio).chapter, 0, audio.getNumSamples());

        EXPECT_NEAR (level.levelDb, expected.levelDb, 0.01);
        EXPECT_NEAR (level.floorDb, expected.floorDb, 0.01);
        EXPECT_NEAR (level.spreadDb, expected.spreadDb, 0.01);
        EXPECT_EQ (level.dynamic, expected.dynamic);
    }
}

TEST (Sibilance, TheAnswerIsTheLowerEdgeOfTheEssesOrNothing)
{
    // Adds four bursts of a fifth of a second to unbroken speech, one at the start of each second:
    // at 44100 a burst is 8820 samples, and five of those make a second. A burst is 20 tones 50 Hz
    // apart, so its energy begins sharply at lowestHz.
    const auto withEssesFrom = [] (double lowestHz, double rate)
    {
        auto audio = narration (
            4.0, [] (double) { return true; }, rate);
        const auto essSamples = static_cast<int> (rate / 5);

        for (auto hz = lowestHz; hz < lowestHz + 1000.0; hz += 50.0)
            for (int ess = 0; ess < 4; ++ess)
                audio.addFrom (0, 5 * ess * essSamples, sine (essSamples, hz, 0.02f, rate), 0, 0, essSamples);

        return audio;
    };

    EXPECT_NEAR (findSibilantHz (Studio (withEssesFrom (5000.0, 44100.0)).chapter), 5075.0, 75.0);
    EXPECT_NEAR (findSibilantHz (Studio (withEssesFrom (8000.0, 96000.0), 96000.0).chapter), 8075.0, 100.0);
    // 40000 samples are 0.9 s and hold a single burst, which is too little for an answer. Finding
    // nothing gives 0.0, as it does for silence and for an empty chapter.
    EXPECT_EQ (findSibilantHz (Studio (excerpt (withEssesFrom (5000.0, 44100.0), 0, 40000)).chapter), 0.0);
    EXPECT_EQ (findSibilantHz (Studio (steady (2 * second, 0.0f)).chapter), 0.0);
    EXPECT_EQ (findSibilantHz (Studio().chapter), 0.0);
}

TEST (Measurement, AnEmptyChapterIsUnmeasuredAndAStoppedOneIsMeasuredSoFar)
{
    EXPECT_EQ (measureChapter (Studio().chapter), AcxResult {});

    const Studio studio (makeAudio (4 * 48000, [] (int i) { return i < 2 * 48000 ? 0.1f : 0.5f; }), 48000.0);
    // Returning false stops the measurement. The 0.8 s counted by then lie wholly in the first,
    // quiet 2 s, hence -20 dB for both figures; one sample of the louder half would lift the peak
    // to -6 dB.
    const auto result = measureChapter (studio.chapter, [] (double fraction) { return fraction < 0.25; });

    EXPECT_NEAR (result.rmsDb, -20.0, 0.001);
    EXPECT_NEAR (result.peakDb, -20.0, 0.001);
    EXPECT_DOUBLE_EQ (result.seconds, 0.8);
    EXPECT_EQ (result.sampleRate, 44100.0);
}

// The scratch folder has to outlive the measurement, since the WAV is inside it. The result starts
// at its defaults, which is what a file without speech is compared with.
AcxResult headAndTailOf (const Audio& audio, double rate = second)
{
    const ScratchFolder scratch;
    AcxResult result;
    measureHeadAndTail (writeWav (scratch / "file.wav", audio, rate, WavEncoding::pcm24), result);
    return result;
}

TEST (HeadAndTail, AClickIsNotSpeechButShowsInThePeak)
{
    const auto result =
        headAndTailOf (narration (4.0, [] (double time) { return (time > 0.2 && time < 0.3) || time > 0.8; }));

    // The burst of 0.1 s does not end the head, which runs on to the speech at 0.8 s, yet its
    // amplitude of about 0.12 sets the peak. Speech lasts to the final sample, so there is no tail
    // to take levels from.
    EXPECT_NEAR (result.headSeconds, 0.8, 0.001);
    EXPECT_NEAR (result.headPeakDb, -18.4, 0.1);
    EXPECT_EQ (result.tailSeconds, 0.0);
    EXPECT_EQ (result.tailRmsDb, acx::unmeasuredDb);
    EXPECT_EQ (result.tailPeakDb, acx::unmeasuredDb);
}

TEST (HeadAndTail, EachEndIsTheRoomThatIsReallyThere)
{
    // Speech for 0.3 s of every 0.5 s, over pauses 20 dB quieter than the room at the ends; and a file that is nearly
    // all room, whose voice is not its usual level.
    const auto voice = sine (80 * second, 180.0, 0.12f);
    // Voice and room are read by the index within the reading, so both must cover the longest one:
    // 29.0 + 1.8 + 29.0 = 59.8 s.
    const auto room = noise (80 * second, 0.001f);
    const auto reading = [&] (double roomSeconds, double speechSeconds, double endSeconds, float pauseGain)
    {
        return makeAudio (juce::roundToInt ((roomSeconds + speechSeconds + endSeconds) * second),
                          [=, &voice, &room] (int i)
                          {
                              // Time counts from the start of the speech and is negative in the
                              // head. Both speech lengths end exactly with a burst, 5.8 s being
                              // eleven periods of 0.5 s and then 0.3 s; ending in a pause would
                              // make the tail longer than endSeconds.
                              const auto time = i / static_cast<double> (second) - roomSeconds;
                              const auto outside = time < 0.0 || time >= speechSeconds;
                              const auto speaking = ! outside && std::fmod (time, 0.5) < 0.3;
                              return room.getSample (0, i) * (outside ? 1.0f : pauseGain)
                                     + (speaking ? voice.getSample (0, i) : 0.0f);
                          });
    };

    const struct
    {
        double roomSeconds, speechSeconds, endSeconds;
        float pauseGain;
    } cases[] { { 3.0, 5.8, 4.0, 0.1f }, { 29.0, 1.8, 29.0, 1.0f } };

    for (const auto& [roomSeconds, speechSeconds, endSeconds, pauseGain] : cases)
    {
        SCOPED_TRACE (roomSeconds);
        const auto result = headAndTailOf (reading (roomSeconds, speechSeconds, endSeconds, pauseGain));
        // The tolerance is one window of 20 ms and a millisecond more.
        EXPECT_NEAR (result.headSeconds, roomSeconds, 0.021);
        EXPECT_NEAR (result.tailSeconds, endSeconds, 0.021);
    }

    auto mostlyRoom = headAndTailOf (reading (29.0, 1.8, 29.0, 1.0f));
    // The verdict judges level as well, so these figures are set by hand to leave the head as what
    // it reports.
    mostlyRoom.rmsDb = -20.0;
    mostlyRoom.peakDb = -4.0;
    mostlyRoom.floorDb = -65.0;
    EXPECT_EQ (acx::verdict (mostlyRoom), "The head is 29.00 s; ACX wants 0.5 to 1");
}

TEST (HeadAndTail, AFileWithoutSpeechStaysUnmeasured)
{
    EXPECT_EQ (headAndTailOf (noise (second, 0.001f)), AcxResult {});
    EXPECT_EQ (headAndTailOf (steady (100, 0.5f)), AcxResult {});
}

TEST (HeadAndTail, TheTailOfAChapterOfMoreThanAnHourIsAtItsEnd)
{
    // The lowest rate that still has 20 ms windows keeps the file small. At 4000 s the narrator is speaking.
    constexpr int rate = 3200;
    // Seconds whose number leaves 2 when divided by 4 are pauses. Second 4010 is one of them, so
    // speech really ends at 4010 s and the tail is 4 s, not the 3 s that the limit of 4011
    // suggests.
    const auto speaks = [] (int i) { return i >= rate && i < 4011 * rate && i / rate % 4 != 2; };
    const auto result =
        headAndTailOf (makeAudio (4014 * rate, [&] (int i) { return speaks (i) ? 0.1f : 0.0005f; }), rate);

    EXPECT_NEAR (result.headSeconds, 1.0, 0.001);
    EXPECT_NEAR (result.tailSeconds, 4.0, 0.001);
    EXPECT_NEAR (result.tailRmsDb, -66.0, 0.1);
}

TEST (RepeatedAudio, OnlyAWholePeriodRepeatedInEveryChannelCounts)
{
    constexpr int period = 64, probe = 13 * period;

    // Copying upwards matters: past the first period the source is itself a copy, so one period of
    // noise goes on repeating for count samples.
    const auto repeating = [] (int count)
    {
        auto audio = noise (probe, 0.1f);

        for (int i = 5 * period; i < 5 * period + count; ++i)
            audio.setSample (0, i, audio.getSample (0, i - period));

        return audio;
    };

    // The probe has 13 periods and the first has nothing before it, so the fraction is out of 12:
    // 96 repeated samples of 768 are 1.5 / 12. Silence matches itself everywhere and still must
    // not count.
    const struct
    {
        const char* what;
        Audio audio;
        double expected;
    } cases[] {
        { "one period", repeating (period), 1.0 / 12.0 },
        { "a period and a half", repeating (period * 3 / 2), 1.5 / 12.0 },
        { "up to the end", repeating (8 * period), 8.0 / 12.0 },
        { "a sample short", repeating (period - 1), 0.0 },
        { "one channel of two", stereo (repeating (period), repeating (0)), 0.0 },
        { "shorter than a probe", excerpt (repeating (period), 0, probe - 1), 0.0 },
        { "silence", steady (probe, 0.0f), 0.0 },
    };

    for (const auto& [what, audio, expected] : cases)
    {
        Studio studio (audio);
        EXPECT_DOUBLE_EQ (repeatedAudioFraction (studio.scratch / "take.wav", period, studio.error), expected) << what;
        // A fraction of zero is an answer and not a failure, so no error may be set.
        EXPECT_EQ (studio.error, "");
    }
}
} // namespace
} // namespace bv::test
