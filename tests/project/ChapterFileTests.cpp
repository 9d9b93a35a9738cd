/*
 * Checks that a saved chapter opens as it was, and that a save or load that fails leaves the
 * earlier chapter alone. The fixture supplies a chapter of 5000 samples, saved as "First" in
 * `session`, and `describe` gives the title and length that the saved chapter has. Tests alter the
 * chapter or its file, call `saveChapter` or `loadChapter`, and then look at the result and at
 * `error`; two go to `fromJson` directly.
 */
#include "project/SavedChapter.h"

#include "support/FullDisk.h"

namespace bv::test
{
using ChapterFile = SavedChapter;

TEST_F (ChapterFile, AnyCharacterSurvivesInATitleAndAPath)
{
    const auto name = juce::String::fromUTF8 ("~Kapitel 🎙 𝄞 é");
    // The name serves as a title, a folder and a file at once; the 100 samples added to the first
    // 5000 make the 5100 below.
    appendAudio (chapter, projects / ("./" + name + "/" + name + ".wav"), noise (100, 0.5f));

    ASSERT_TRUE (saveChapter (chapter, session, name, error));
    EXPECT_EQ (describe (session), name + " 5100");
}

TEST_F (ChapterFile, FoldersThatDifferOnlyInCaseAreDifferentFolders)
{
    appendAudio (chapter, projects / "session.quiloproj/take1.wav", noise (100, 0.5f));
    ASSERT_TRUE (saveChapter (chapter, session, "First", error));

    Chapter loaded;
    juce::String title;
    ASSERT_TRUE (loadChapter (loaded, session, title, error));
    EXPECT_TRUE (loaded.takeFiles() == chapter.takeFiles());
}

TEST_F (ChapterFile, AFailedSaveLeavesTheOldChapterReadable)
{
    const auto size = session.getChildFile ("chapter.json").getSize();

    // "Later" is as long as "First", so the new file would have the size of the old one, and `size
    // - 1` leaves it a single byte short.
    for (const auto room : { int64 { 0 }, size / 2, size - 1 })
    {
        EXPECT_FALSE ((FullDisk (room), saveChapter (chapter, session, "Later", error)));
        EXPECT_EQ (error, "Could not write to " + session.getFullPathName());
        EXPECT_EQ (describe (session), "First 5000");
    }
}

TEST_F (ChapterFile, AChapterThatCannotBePutInPlaceStaysBesideIt)
{
    const auto blocked = projects / "Blocked.quiloproj";
    // A folder under the chapter's own name cannot be replaced by a file, so the last step fails
    // after the text has been written.
    blocked.getChildFile ("chapter.json").createDirectory();

    EXPECT_FALSE (saveChapter (chapter, blocked, "First", error));
    EXPECT_TRUE (error.startsWith ("Wrote the chapter but could not put it in place."));
    EXPECT_TRUE (blocked.getChildFile ("chapter.writing").existsAsFile());
}

TEST_F (ChapterFile, ADamagedFileIsRefusedAndTheChapterIsUntouched)
{
    const auto before = chapter.toJson ("");
    const auto refused = [&] (const juce::String& text)
    { return chapter.fromJson (text, session, error) ? "" : error; };

    // Some numbers are refused for what they become: 1e999 is infinite as a double, and 1e300 as
    // the float that holds a gain. Others are finite but out of range, such as a gain of 1e5, and
    // the two lengths of 5e15 add up to 1e16.
    for (const auto* text : { "", "[]", R"({ "rate": 44100)", R"({ "rate": 0 })", R"({ "rate": 1e999 })",
                              R"({ "rate": "fast" })", R"({ "segments": [ { "take": -1, "len": 1e18 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 5e15 }, { "take": -1, "len": 5e15 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 1, "start": -1e999 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 1, "gain": 1e300 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 1, "gain": 1e999 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 1, "gain": 1e5 } ] })",
                              R"({ "segments": [ { "take": -1, "len": 1, "gain": -0.5 } ] })" })
        EXPECT_EQ (refused (text), "That chapter file could not be read.") << text;

    EXPECT_EQ (refused (R"({ "takes": [ "take1.wav", "gone.wav" ] })"), "A take is missing: gone.wav");
    EXPECT_EQ (chapter.toJson (""), before);
    EXPECT_EQ (chapter.undoStack.size(), 1U);
}

TEST_F (ChapterFile, EveryGainThatAnEditCanMakeOpens)
{
    // An edit has to stop at gains that the loader accepts, or a chapter could be saved that does
    // not open again.
    chapter.adjustGain (0, 1000, 100.0);
    chapter.adjustGain (1000, 2000, -100.0);
    ASSERT_TRUE (saveChapter (chapter, session, "First", error));

    Chapter loaded;
    juce::String title;
    ASSERT_TRUE (loadChapter (loaded, session, title, error)) << error;
    EXPECT_EQ (loaded.segments, chapter.segments);
}

TEST_F (ChapterFile, WhatIsSavedOpensAndWhatCouldNotOpenIsNotSaved)
{
    // The title is the cheapest way to make the file as large as half a million segments would.
    const auto room = largestChapterFileBytes - session.getChildFile ("chapter.json").getSize();
    // Each letter adds one byte, so this file has exactly the largest size allowed, and one more
    // letter goes over it.
    const auto largest = "First" + juce::String::repeatedString ("a", static_cast<int> (room));

    ASSERT_TRUE (saveChapter (chapter, session, largest, error)) << error;
    EXPECT_EQ (session.getChildFile ("chapter.json").getSize(), largestChapterFileBytes);
    EXPECT_TRUE (describe (session) == largest + " 5000");

    EXPECT_FALSE (saveChapter (chapter, session, largest + "a", error));
    EXPECT_TRUE (error.startsWith ("This chapter is cut into too many pieces to be saved.")) << error;
    EXPECT_TRUE (describe (session) == largest + " 5000");
}

TEST_F (ChapterFile, ItOpensAsFarAsItsNumbersReachAndWhatReachesFurtherIsNotSaved)
{
    constexpr auto furthest = Chapter::furthestFileSample;
    const auto saveWith = [&] (const juce::String& title, std::vector<Segment> list)
    {
        chapter.segments = std::move (list);
        return saveChapter (chapter, session, title, error);
    };

    // Silence of any length can come from a file, and be pasted from there.
    ASSERT_TRUE (saveWith ("Longest", { { 0, 0, 5000 }, { -1, 0, furthest - 5000 } })) << error;
    EXPECT_EQ (describe (session), "Longest " + juce::String (furthest));

    // The first list is 5000 + furthest - 4999 = furthest + 1 samples long; the second has one
    // sample, but reads it from too far into its take.
    for (const auto& beyond : { std::vector<Segment> { { 0, 0, 5000 }, { -1, 0, furthest - 4999 } },
                                std::vector<Segment> { { 0, furthest + 1, 1 } } })
    {
        EXPECT_FALSE (saveWith ("Later", beyond));
        EXPECT_EQ (error, juce::String (chapterTooLong));
        EXPECT_EQ (describe (session), "Longest " + juce::String (furthest));
    }
}

TEST_F (ChapterFile, SegmentsThatCannotPlayAreDropped)
{
    // Take 7 does not exist and the second segment is empty, so both go. Take -3 becomes plain
    // silence: take -1, from 0, not mastered. A start of 2.9 is cut to 2, and 5 channels to 2.
    ASSERT_TRUE (chapter.fromJson (R"({ "channels": 5, "takes": [ "take1.wav" ], "segments": [
                                          { "take": 7, "len": 10 }, { "take": 0, "len": 0 },
                                          { "take": -3, "start": 4, "len": 20, "mastered": true },
                                          { "take": 0, "start": 2.9, "len": 30, "mastered": true, "gain": 0.5 } ] })",
                                   session, error));

    EXPECT_TRUE ((chapter.segments == std::vector<Segment> { { -1, 0, 20 }, { 0, 2, 30, true, 0.5f } }));
    EXPECT_EQ (chapter.channels, 2);
}
} // namespace bv::test
