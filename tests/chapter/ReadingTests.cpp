/*
 * Checks the audio that Chapter::read produces from its segments: the fades at joins, the same
 * samples whatever the block size, and silence past the end or in place of damaged samples. The
 * fixture appends takes to one chapter, the tests edit it, and most compare a full read with a
 * known result.
 */
#include "support/ScratchFolder.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
struct ChapterReading : testing::Test
{
    void appendLevel (float level, int numSamples)
    {
        // A new file name per call keeps a second take from being written over the first.
        appendAudio (chapter, scratch.folder.getNonexistentChildFile ("take", ".wav"),
                     makeAudio (numSamples, [=] (int) { return level; }));
    }

    const ScratchFolder scratch;
    Chapter chapter;
};
} // namespace

TEST_F (ChapterReading, AFadeIsShortInSpeechAndLongInAPause)
{
    for (const auto& [level, fadeSamples] : { std::pair (0.5f, 529), { 0.001f, 4851 } })
    {
        chapter.clear();
        appendLevel (level, 60'000);
        chapter.replaceRange (20'000, 30'000, -1, 0, 0, false);
        const auto audio = readAll (chapter);

        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            // The fade is centred on the join: for 529 samples it starts at 19736. Both sides have
            // the same level, so the cosine and sine gains add up to 1 at the ends and about 1.414
            // at sample 20000, where x is 0.5.
            const auto x = (i - (20'000 - fadeSamples / 2) + 0.5) / fadeSamples;
            const auto angle = std::clamp (x, 0.0, 1.0) * juce::MathConstants<double>::halfPi;
            ASSERT_NEAR (audio.getSample (0, i) / level, std::cos (angle) + std::sin (angle), 1.0e-5) << i;
        }
    }
}

TEST_F (ChapterReading, AnyBlocksReadAsTheWholeDoes)
{
    juce::Random random (5);
    chapter.channels = 2;
    appendAudio (chapter, scratch / "loud.wav", noise (40'000, 0.3f, 1, 2));
    appendAudio (chapter, scratch / "quiet.wav", noise (40'000, 0.01f, 2));

    for (int i = 0; i < 25; ++i)
    {
        const auto at = random.nextInt (70'000);
        chapter.splice (at, at + 300,
                        { { random.nextInt ({ -1, 2 }), random.nextInt (39'900), 1 + random.nextInt (900) } });
        chapter.adjustGain (at + 1500, at + 2500, -3.0);
    }

    const auto whole = readAll (chapter);
    Audio pieced (2, whole.getNumSamples());

    // Blocks of 1 to 700 samples start and stop inside fades too, and the match must be exact, not
    // merely close.
    for (int at = 0, count = 0; at < pieced.getNumSamples(); at += count)
    {
        count = std::min (1 + random.nextInt (700), pieced.getNumSamples() - at);
        chapter.read (pieced, at, count, at);
    }

    EXPECT_EQ (largestDifference (whole, pieced), 0.0f);
}

TEST_F (ChapterReading, MarkingAudioMasteredDoesNotChangeIt)
{
    appendLevel (0.25f, 20'000);
    const auto before = readAll (chapter);
    chapter.markRangeMastered (5000, 15'000);

    // The new boundaries at 5000 and 15000 join audio that runs on in the same take. A fade there
    // would raise the level, as the cosine and sine gains add up to more than 1.
    ASSERT_EQ (chapter.segments.size(), 3U);
    EXPECT_EQ (largestDifference (readAll (chapter), before), 0.0f);
}

TEST_F (ChapterReading, NoFadeSoundsPastTheEnd)
{
    appendLevel (0.25f, 20'000);
    chapter.replaceRange (10'000, 20'000, 0, 100, 10, false);

    Audio audio (1, 2000);
    chapter.read (audio, 0, 2000, 9000);

    // The chapter now ends at 10010, which is index 1010 of this read: the sample before it still
    // sounds, and the 990 after it must be exactly zero.
    EXPECT_GT (audio.getSample (0, 1009), 0.2f);
    EXPECT_EQ (audio.getMagnitude (1010, 990), 0.0f);
}

TEST_F (ChapterReading, SamplesThatAreNotFiniteReadAsSilence)
{
    auto audio = makeAudio (1024, [] (int) { return 0.25f; });
    auto expected = audio;

    for (const auto& [at, value] : { std::pair (0, NAN), { 300, INFINITY }, { 600, -INFINITY } })
    {
        audio.setSample (0, at, value);
        expected.setSample (0, at, 0.0f);
    }

    appendAudio (chapter, scratch / "damaged.wav", audio);
    Bin bin;
    chapter.takes[0]->peaks->read (0, 0, 1024, &bin, 1);

    EXPECT_EQ (largestDifference (readAll (chapter), expected), 0.0f);
    // The three bad samples count as zeros, which gives the lowest value 0 and leaves 1021 of 1024
    // samples to add 0.25 squared to the mean.
    EXPECT_EQ (bin, (Bin { 0.0f, 0.25f, 0.0625f * 1021 / 1024 }));
}
} // namespace bv::test
