/*
 * Checks the room tone made from a chapter's own pauses, and the lengthening and shortening of a
 * pause that relies on it. The chapters are synthetic narrations, a steady tone and recorded
 * speech, chosen so that a tone taken from the wrong place shows in its level. The pause tests
 * compare the chapter's segments exactly, which shows where it was cut and which take fills the
 * gap.
 */
#include "operations/RoomTone.h"

#include "Recordings.h"
#include "Studio.h"
#include "operations/PauseLength.h"

namespace bv::test
{
namespace
{
TEST (RoomTone, ItComesFromTheRoomNearbyAndIsTheSameEveryTime)
{
    // The room is ten times as noisy in the second of three minutes.
    constexpr int rate = 4000;
    // The function tells when there is voice, so each second of room is followed by a second of
    // speech.
    auto audio = narration (
        180.0, [] (double time) { return std::fmod (time, 2.0) >= 1.0; }, rate);
    audio.addFrom (0, 60 * rate, noise (60 * rate, 0.005f, 2), 0, 0, 60 * rate);
    const Studio studio (audio, rate);

    Audio quiet, noisy, again;
    ASSERT_TRUE (makeRoomTone (studio.chapter, rate, quiet, 20 * rate));
    ASSERT_TRUE (makeRoomTone (studio.chapter, rate, noisy, 90 * rate));
    ASSERT_TRUE (makeRoomTone (studio.chapter, rate, again, 90 * rate));

    // Ten times the amplitude is 20 dB. The tone asked for at 90 s must come from the noisy
    // minute, and the one at 20 s from the quiet one.
    EXPECT_NEAR (rmsDbOf (noisy, 0, rate) - rmsDbOf (quiet, 0, rate), 20.0, 3.0);
    EXPECT_EQ (largestDifference (noisy, again), 0.0f);
    EXPECT_NEAR (noisy.getSample (0, 0), 0.0f, 1.0e-9f);
}

TEST (RoomTone, OneShortPauseFarAwayIsEnough)
{
    constexpr int rate = 4000;
    // The only pause is the first 0.3 s, while the tone is wanted near the end, at 199 s.
    const Studio studio (narration (
                             200.0, [] (double time) { return time >= 0.3; }, rate),
                         rate);

    Audio tone;
    ASSERT_TRUE (makeRoomTone (studio.chapter, rate, tone, 199 * rate));
    // Above the lower bound the tone is not mere silence; below the upper one it holds no voice.
    EXPECT_GT (tone.getMagnitude (0, rate), 0.0001f);
    EXPECT_LT (tone.getMagnitude (0, rate), 0.002f);
}

TEST (RoomTone, AChapterWithLittleRoomGivesToneWithNoPieceOfAWordInIt)
{
    // Phrases with pauses of 0.4 s and 50 ms between words, and only 0.1 s of room before and 0.2 s after.
    const ReadAloud reading (readings[0]);
    const auto from = reading.firstSound - second / 10;
    const Studio studio (excerpt (reading.audio, from, reading.lastSound + second / 5 - from));
    // Noise spread evenly between plus and minus an amplitude has an RMS of that amplitude over
    // the square root of 3, here about -70.8 dB. This holds as it stands because the first reading
    // has a gain of 1.
    const auto roomDb = juce::Decibels::gainToDecibels (ReadAloud::roomAmplitude / std::sqrt (3.0f));

    Audio tone;
    // Three seconds is longer than any pause in this reading, so no single pause can fill it
    // without repeating.
    ASSERT_TRUE (makeRoomTone (studio.chapter, 3 * second, tone, studio.chapter.length() / 2));

    // The room is noise, steady to within a decibel or two over 20 ms; a word's ending stands far above it.
    constexpr int windowSamples = second / 50;
    auto loudestDb = -200.0;

    for (int start = 0; start + windowSamples <= tone.getNumSamples(); start += windowSamples)
        loudestDb = std::max (loudestDb, rmsDbOf (tone, start, windowSamples));

    EXPECT_LT (loudestDb, roomDb + 3.0);
}

TEST (RoomTone, AChapterWithoutAPauseGivesNoneAndIsLeftAlone)
{
    for (const auto& audio : { narration (0.5), sine (5 * second, 180.0, 0.1f) })
    {
        Studio studio (audio);
        const auto before = studio.state();

        EXPECT_FALSE (insertRoomTone (studio.chapter, studio.folder, 0, 1000, studio.error));
        EXPECT_EQ (studio.error, "This chapter is too short to find any room tone in.");
        EXPECT_EQ (studio.state(), before);
    }
}

TEST (PauseLength, EveryNotchStartsFromTheBaselineAndWorksOnItsMiddle)
{
    constexpr int64 at = 2 * second, total = 6 * second;
    Studio studio (narration (6.0));
    const auto baseline = studio.chapter.extract (at, at + 1001);
    int64 length = 1001;

    // Each segment is a take, a start in it and a length. The baseline has 1001 samples: 1500 puts
    // 499 of new tone after the first 500, and 301 keeps the first 150 and the last 151. The order
    // matters, as the tone for 1500 is take 1 and that for 1002 becomes take 2.
    const struct
    {
        int64 newLength;
        std::vector<Segment> expected;
    } notches[] {
        { 1500, { { 0, 0, at + 500 }, { 1, 0, 499 }, { 0, at + 500, total - at - 500 } } },
        { 1001, { { 0, 0, total } } },
        { 301, { { 0, 0, at + 150 }, { 0, at + 850, total - at - 850 } } },
        { -5, { { 0, 0, at }, { 0, at + 1001, total - at - 1001 } } },
        { 1002, { { 0, 0, at + 500 }, { 2, 0, 1 }, { 0, at + 500, total - at - 500 } } },
    };

    for (const auto& [newLength, expected] : notches)
    {
        ASSERT_TRUE (setGapLength (studio.chapter, studio.folder, at, baseline, length, newLength, studio.error));
        EXPECT_EQ (studio.chapter.snapshot(), expected) << newLength;
        // The next call must be told how long the gap is now, and a negative length leaves a gap
        // of 0.
        length = std::max<int64> (newLength, 0);
    }
}

TEST (PauseLength, WithoutRoomToneALongerPauseFailsBackToTheBaseline)
{
    Studio studio (sine (3 * second, 180.0, 0.1f));
    const auto before = studio.chapter.snapshot();
    const auto baseline = studio.chapter.extract (second, second + 1000);

    // Shortening only cuts, so it works without room tone. The failed stretch then restores the
    // full 1000 samples, not the 400 that were there just before it.
    EXPECT_TRUE (setGapLength (studio.chapter, studio.folder, second, baseline, 1000, 400, studio.error));
    EXPECT_FALSE (setGapLength (studio.chapter, studio.folder, second, baseline, 400, 2000, studio.error));

    EXPECT_EQ (studio.error, "There is no room tone in this chapter to stretch the pause with.");
    EXPECT_EQ (studio.chapter.snapshot(), before);
}
} // namespace
} // namespace bv::test
