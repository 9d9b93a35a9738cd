/*
 * Checks the repairs that replace a range of a chapter with a processed take: how the take is
 * blended into its surroundings, what denoising does to room and voice, when the result counts as
 * mastered, and what is refused or skipped. The tests run a repair on a Studio chapter and compare
 * its audio, segments or saved state with the original.
 */
#include "operations/Repairs.h"

#include "Studio.h"

namespace bv::test
{
namespace
{
TEST (Repairs, RepairsOfASteadyToneLeaveNoStepAndNoSwell)
{
    // A loud join fades for 12 ms and a quiet one for 110 ms. Both begin and end on a crest of the tone.
    for (const auto amplitude : { 0.5f, 0.002f })
    {
        SCOPED_TRACE (amplitude);
        const auto tone = sine (2 * second, 441.0, amplitude);
        Studio studio (tone);

        // The second repair is made across the joins that the first one left.
        for (int repair = 0; repair < 2; ++repair)
        {
            ASSERT_TRUE (deplosiveRange (studio.chapter, studio.folder, 20025, 60025, 0.3, studio.error));
            const auto repaired = readAll (studio.chapter);

            // A click at a join would show as a step larger than any in the tone itself.
            EXPECT_LT (largestStepIn (repaired), 1.05f * largestStepIn (tone));
            // The repair and the original are nearly the same tone here, so fade gains that add up
            // to more than one would raise it: equal-power gains would reach 1.41 times the
            // amplitude midway.
            EXPECT_LT (repaired.getMagnitude (0, repaired.getNumSamples()), 1.01f * amplitude);
            EXPECT_LT (largestDifference (excerpt (repaired, 0, 20025), excerpt (tone, 0, 20025)), 1.0e-6f * amplitude);
        }
    }
}

TEST (Repairs, TheTakeFadesLinearlyFromTheUntouchedAudioAroundIt)
{
    // The edge is the length of the fade in samples at each end of the range. It is at most half
    // the range, so 100 samples fade over 50 and 50, and a range of 3 gets no fade.
    const struct
    {
        int from, count, edge;
    } cases[] { { 10000, 5000, 353 }, { 10000, 100, 50 }, { 10000, 3, 0 }, { 0, 5000, 353 }, { 19000, 1000, 353 } };

    for (const auto& [from, count, edge] : cases)
    {
        SCOPED_TRACE (juce::String (from) + "+" + juce::String (count));
        const auto original = makeAudio (20000, positionCode, 2);
        Studio studio (original);
        // With the processed audio silent, what is left in the take is the original's share of
        // each fade.
        const auto silenceAll = [] (Audio& audio, int, int) { audio.clear(); };
        ASSERT_TRUE (renderRange (studio.chapter, studio.folder, from, from + count, 0.1, silenceAll, studio.error));

        const auto repair = studio.chapter.extract (from, from + count).at (0);
        const auto take = readAudio (studio.chapter.takes.back()->file);

        const auto expectedAt = [&, from = from, count = count, edge = edge] (int i)
        {
            // The take's file may begin before the selection, and repair.start is where the
            // selection begins in it. Sample i of the file therefore lies at this position in the
            // chapter.
            const auto position = from + i - static_cast<int> (repair.start);
            const auto depth = std::min (position - from, from + count - 1 - position);
            // Outside the range the original is whole. Inside, with an edge of 50, its share is
            // 0.99 on the first sample, 0.01 on the fiftieth and nothing beyond the edges.
            const auto share = depth < 0 ? 1.0f : depth < edge ? 1.0f - (float (depth) + 0.5f) / float (edge) : 0.0f;
            return share * positionCode (position);
        };

        EXPECT_EQ (repair.len, count);
        EXPECT_EQ (studio.chapter.length(), original.getNumSamples());
        EXPECT_LT (largestDifference (take, makeAudio (take.getNumSamples(), expectedAt, 2)), 1.0e-9f);
    }
}

TEST (Repairs, DenoiseQuietensTheRoomAndKeepsTheVoiceToTheChaptersLastSample)
{
    const auto original = narration (4.0);
    Studio studio (original);
    ASSERT_TRUE (denoiseRange (studio.chapter, studio.folder, 2 * second, 4 * second, 12.0, studio.error));
    const auto repaired = readAll (studio.chapter);

    const auto pause = 2 * second + second / 4;
    EXPECT_LT (rmsDbOf (repaired, pause, second / 2), rmsDbOf (original, pause, second / 2) - 6.0);

    // The last fifth of a second would differ if the denoiser's delay shifted the voice or cut off
    // its end.
    const auto end = 4 * second - second / 5;
    EXPECT_LT (largestDifference (excerpt (repaired, end, second / 5), excerpt (original, end, second / 5)), 0.005f);
}

TEST (Repairs, AChapterShorterThanTheDenoisersDelayKeepsItsAudio)
{
    const auto original = sine (1000, 441.0, 0.5f);
    Studio studio (original);
    ASSERT_TRUE (denoiseRange (studio.chapter, studio.folder, 0, 1000, 6.0, studio.error));

    EXPECT_LT (largestDifference (readAll (studio.chapter), original), 0.05f);
}

TEST (Repairs, ARepairIsMasteredOnlyInAChapterThatIsMasteredThroughout)
{
    // One sample short of mastered, far from the repaired range, is enough to leave the repair
    // unmastered.
    for (const auto masteredUpTo : { second - 1, second })
    {
        Studio studio (narration (1.0));
        studio.chapter.markRangeMastered (0, masteredUpTo);
        ASSERT_TRUE (deplosiveRange (studio.chapter, studio.folder, 100, 200, 1.0, studio.error));

        EXPECT_EQ (studio.chapter.extract (100, 200).at (0).mastered, masteredUpTo == second);
    }
}

TEST (Repairs, NoAmountOrNoSelectionChangesNothing)
{
    Studio studio (narration (1.0));
    const auto before = studio.state();

    // An amount too small to matter, or below zero, succeeds without writing a file. A selection
    // that ends before it starts is an error instead.
    EXPECT_TRUE (denoiseRange (studio.chapter, studio.folder, 0, second, 0.01, studio.error));
    EXPECT_TRUE (deplosiveRange (studio.chapter, studio.folder, 0, second, -1.0, studio.error));
    EXPECT_FALSE (deplosiveRange (studio.chapter, studio.folder, 200, 100, 1.0, studio.error));

    EXPECT_EQ (studio.error, "Nothing is selected.");
    EXPECT_EQ (studio.state(), before);
    EXPECT_EQ (studio.listing(), "");
}
} // namespace
} // namespace bv::test
