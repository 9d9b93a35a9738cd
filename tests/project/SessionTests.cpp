/*
 * Runs the search for crashed sessions, the discarding of sessions and the restoring of an
 * interrupted take on small folders made for each case. The first tests settle which file names
 * let a folder be deleted and which must keep it. The later ones follow a recording note from the
 * folder it is left in, through the search, to the chapter that gets the take back.
 */
#include "project/Session.h"

#include "project/InterruptedTake.h"
#include "project/SavedChapter.h"

namespace bv::test
{
using namespace projectfiles;
using Sessions = SavedChapter;

TEST_F (Sessions, TheSearchForACrashDeletesOnlyBookkeeping)
{
    for (const auto& [name, survives] : { std::pair ("project", false),
                                          { "take1.bvpeaks", false },
                                          { "recording.writing.json", false },
                                          { "chapter.writing", true },
                                          { "take1.wav", true },
                                          { "739-0001.wav", true },
                                          { "notes/.plan", true } })
    {
        // A folder that survives a round is still there in the next, so each case needs an unused
        // name.
        const auto folder = projects.folder.getNonexistentChildFile ("Old", extension);
        folder.getChildFile (name).create();

        // This call does the deleting, so it must come before the check of the folder. None of
        // these folders counts as recoverable, not even one with a lone take1.wav.
        EXPECT_EQ (findRecoverable (projects.folder, session), juce::File());
        EXPECT_EQ (folder.exists(), survives) << name;
    }
}

TEST_F (Sessions, DiscardingSparesAFolderWithAFileOfTheUsers)
{
    // Only "take", digits and an optional number in brackets before ".wav" count as the program's
    // own. Empty brackets, as in "take2().wav", are enough to spare the folder.
    for (const auto& [name, deleted] : { std::pair ("take12.wav", true),
                                         { "take2(3).wav", true },
                                         { "Takeover.wav", false },
                                         { "take.wav", false },
                                         { "take2 final.wav", false },
                                         { "take2().wav", false },
                                         { "take2.mp3", false } })
    {
        const auto folder = projects.folder.getNonexistentChildFile ("Old", extension);
        folder.getChildFile (name).create();

        EXPECT_EQ (discardSession (folder, projects.folder, {}, {}), deleted) << name;
        EXPECT_EQ (folder.getChildFile (name).exists(), ! deleted) << name;
        // The test never creates the marker, so in a spared folder it comes from discardSession
        // itself.
        EXPECT_EQ (folder.getChildFile (closedMarkerName).exists(), ! deleted) << name;
    }
}

TEST_F (Sessions, DiscardingSparesAFolderThatTheProjectLiesIn)
{
    const auto folder = projects / "Old.quiloproj";
    const auto inside = folder.getChildFile ("Chapter 1.quiloproj");
    const auto take = inside.getChildFile ("take1.wav");
    take.create();

    // take1.wav has a name that may be deleted, so here it is the place of the project inside the
    // folder that must prevent it.
    EXPECT_FALSE (discardSession (folder, projects.folder, inside, { take }));
    EXPECT_TRUE (take.exists());
}

TEST_F (Sessions, AnInterruptedTakeIsWorkFromItsFirstSample)
{
    const auto crashed = projects / "Crashed.quiloproj";

    for (const auto numSamples : { 0, 1 })
    {
        // The take is written before the note, being its argument. An empty take gives nothing to
        // recover, while a single sample does.
        noteRecording (crashed, writeWav (crashed.getChildFile ("take1.wav"), noise (numSamples, 0.5f)), 0, 0);
        EXPECT_EQ (findRecoverable (projects.folder, session) == crashed, numSamples > 0);
    }
}

TEST_F (Sessions, ARestoredTakeReplacesWhatItWasReadOverAndGivesAnEmptyChapterItsFormat)
{
    const auto pickup = writeWav (session.getChildFile ("take2.wav"), noise (300, 0.5f));
    ASSERT_TRUE (restoreInterruptedTake (chapter, { pickup, 1000, 3000, 0 }));
    // Samples 1,000 to 3,000 of the 5,000 give way to the 300 of the pickup, and the old take goes
    // on from 3,000 for its last 2,000. The chapter is then 3,300 long.
    EXPECT_TRUE ((chapter.segments == std::vector<Segment> { { 0, 0, 1000 }, { 1, 0, 300 }, { 0, 3000, 2000 } }));

    Chapter empty;
    const auto stereo = noise (300, 0.5f, 1, 2);
    // The chapter has no audio yet, so it must take on the 48 kHz and two channels of the file for
    // the samples to come back unchanged.
    ASSERT_TRUE (
        restoreInterruptedTake (empty, { writeWav (session.getChildFile ("take3.wav"), stereo, 48000.0), 0, 0, 0 }));
    EXPECT_EQ (empty.rate, 48000.0);
    EXPECT_EQ (largestDifference (readAll (empty), stereo), 0.0f);
}

TEST_F (Sessions, ANoteCannotPointOutsideItsSession)
{
    // A relative climb, an absolute path and a home folder: juce::File::getChildFile would follow
    // each of them out of the session. The position of 1e300 is also far beyond what an int64
    // holds.
    for (const auto* name : { "../../take1.wav", "/etc/passwd", "~" })
    {
        session.getChildFile (recordingNoteName)
            .replaceWithText (juce::String (R"({ "at": 1e300, "take": ")") + name + "\" }");
        EXPECT_EQ (interruptedTake (session).take.getParentDirectory(), session) << name;
    }
}
} // namespace bv::test
