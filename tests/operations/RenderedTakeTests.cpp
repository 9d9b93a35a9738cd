/*
 * Checks how nextIntermediate names a new file: the chapter's id, a hyphen and the number after
 * renderSeq, passing over names already in the folder and leaving renderSeq at the last number
 * tried. Both tests take the id from a first call and build the names they expect from it.
 */
#include "operations/RenderedTake.h"

#include "Studio.h"

namespace bv::test
{
namespace
{
TEST (RenderedTake, ANameIsNeverOneThatExistsAndItsNumberHasAtLeastFourDigits)
{
    Studio studio;
    const auto id = nextIntermediate (studio.chapter, studio.folder)
                        .getFileNameWithoutExtension()
                        .upToFirstOccurrenceOf ("-", false, false);
    const auto named = [&] (const juce::String& number)
    { return studio.folder.getChildFile (id + "-" + number + ".wav"); };

    const struct
    {
        // The last number used, so 36 leads to 0037. With 0001 and 0002 taken, a counter of 0
        // moves on to 3.
        int counter;
        std::vector<const char*> taken;
        const char* expected;
        int counterAfter;
    } cases[] {
        { 36, {}, "0037", 37 },
        { 12344, {}, "12345", 12345 },
        { 0, { "0001", "0002" }, "0003", 3 },
        { 0, { "0001" }, "0002", 2 },
    };

    for (const auto& [counter, taken, expected, counterAfter] : cases)
    {
        SCOPED_TRACE (expected);
        // Files left from the previous case would still count as taken names.
        studio.folder.deleteRecursively();
        studio.folder.createDirectory();

        for (const auto* number : taken)
            ASSERT_TRUE (named (number).create());

        studio.chapter.renderSeq = counter;
        EXPECT_EQ (nextIntermediate (studio.chapter, studio.folder), named (expected));
        EXPECT_EQ (studio.chapter.renderSeq, counterAfter);
    }
}

TEST (RenderedTake, AfterTenThousandTakenNamesTheIdAloneIsTried)
{
    Studio studio;
    const auto first = nextIntermediate (studio.chapter, studio.folder);
    const auto id = first.getFileNameWithoutExtension().upToFirstOccurrenceOf ("-", false, false);

    // Starts the numbering again, so that the search meets 0001 first and every file made below.
    studio.chapter.renderSeq = 0;

    for (int number = 1; number <= 10000; ++number)
        ASSERT_TRUE (
            studio.folder.getChildFile (id + "-" + juce::String (number).paddedLeft ('0', 4) + ".wav").create());

    EXPECT_EQ (nextIntermediate (studio.chapter, studio.folder), studio.folder.getChildFile (id + ".wav"));
    EXPECT_EQ (studio.chapter.renderSeq, 10000);
}
} // namespace
} // namespace bv::test
