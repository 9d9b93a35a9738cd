/*
 * Saves a chapter over an earlier project, with faults arranged to stop the save, and checks that
 * the old project still opens with its old title and length. The fixture saves 5,000 samples and
 * then appends a second take that the project does not hold yet, so that a plain save has a file
 * to copy. Expected failures go through one helper, which checks the message and what is left in
 * the folder.
 */
#include "project/ProjectWriter.h"

#include "project/SavedChapter.h"
#include "support/FullDisk.h"

namespace bv::test
{
namespace
{
struct ProjectWriter : SavedChapter
{
    void SetUp() override
    {
        SavedChapter::SetUp();
        ASSERT_TRUE (save ("First")) << error;
        // Appended after the first save, so that the project on disk stays at 5,000 samples and
        // lacks take2.wav.
        appendAudio (chapter, secondTake, noise (300'000, 0.5f));
    }

    bool save (const juce::String& title, const Progress& progress = {})
    {
        return projectfiles::write (chapter.toJsonTree (title), project, session, {}, copies, error, progress);
    }

    // The save has already run as the argument, so the folder is examined as it was left: the old
    // chapter intact and no half-written file behind.
    void expectFailure (bool saved, const juce::String& sentenceStart) const
    {
        EXPECT_FALSE (saved);
        EXPECT_TRUE (error.startsWith (sentenceStart)) << error;
        EXPECT_EQ (describe (project), "First 5000");
        EXPECT_EQ (project.getNumberOfChildFiles (juce::File::findFiles, "*.writing*"), 0);
    }

    const juce::File project = projects / "Book.quiloproj";
    const juce::File secondTake = session.getChildFile ("take2.wav");
    projectfiles::CopyMap copies;
};
} // namespace

TEST_F (ProjectWriter, AFailedSaveLeavesTheOldProjectReadable)
{
    // The FullDisk temporary lives until the end of the whole expression, so it is in force during
    // the save. The last case falls one byte short of the take.
    for (const auto room : { int64 { 0 }, secondTake.getSize() / 2, secondTake.getSize() - 1 })
        expectFailure ((FullDisk (room), save ("Later")), "Could not copy take2.wav into the project.");

    expectFailure (save ("Later", [] (double) { return false; }), "Could not copy take2.wav into the project.");
    EXPECT_FALSE (project.getChildFile ("take2.wav").exists());

    // With the take already in place, the save gets past the copying and fails at the project file
    // instead.
    ASSERT_TRUE (secondTake.copyFileTo (project.getChildFile ("take2.wav")));
    expectFailure ((FullDisk (100), save ("Later")), "Could not write the project file in ");
    // The title alone has as many characters as the limit has bytes, so the JSON around it takes
    // the file over.
    expectFailure (save (juce::String::repeatedString ("a", static_cast<int> (largestChapterFileBytes))),
                   "This chapter is cut into too many pieces to be saved.");

    chapter.splice (chapter.length(), chapter.length(), { { -1, 0, Chapter::furthestFileSample } });
    expectFailure (save ("Later"), "This chapter is too long to be saved.");
    // Without this the last save would fail too. It must hold 5,000 + 300,000 = 305,000 samples.
    chapter.undo();

    ASSERT_TRUE (save ("Later"));
    EXPECT_EQ (describe (project), "Later 305000");
}

TEST_F (ProjectWriter, ALongStereoTakeComesBackWholeThoughAnotherOfItsNameAndSizeWasThere)
{
    chapter.clear();
    chapter.rate = 48000.0;
    chapter.channels = 2;
    appendAudio (chapter, session.getChildFile ("take3.wav"), noise (300'000, 0.5f, 1, 2));
    // Same name, length and format but another noise seed, so only the contents tell the two files
    // apart.
    writeWav (project.getChildFile ("take3.wav"), noise (300'000, 0.5f, 2, 2), 48000.0);
    ASSERT_TRUE (save ("Later")) << error;

    Chapter loaded;
    juce::String title;
    ASSERT_TRUE (loadChapter (loaded, project, title, error)) << error;
    EXPECT_EQ (loaded.rate, 48000.0);
    EXPECT_EQ (largestDifference (readAll (loaded), readAll (chapter)), 0.0f);
}

TEST_F (ProjectWriter, ATakeThatHasVanishedFailsTheSave)
{
    secondTake.deleteFile();
    expectFailure (save ("Later"), "Could not copy take2.wav into the project.");
}

TEST_F (ProjectWriter, ATakeThatHasVanishedFromTheProjectItselfFailsTheSave)
{
    appendAudio (chapter, project.getChildFile ("take9.wav"), noise (100, 0.5f));
    // The take's own path lies in the project, so the save must not take it for one that is
    // already there.
    project.getChildFile ("take9.wav").deleteFile();
    expectFailure (save ("Later"), "Could not copy take9.wav into the project.");
}

TEST_F (ProjectWriter, AMarkerThatCannotBeWrittenFailsTheSave)
{
    project.getChildFile ("closed").deleteFile();
    // A folder of this name keeps a file from being written there.
    project.getChildFile ("closed").createDirectory();
    expectFailure (save ("Later"), "Could not write the project file in ");
}
} // namespace bv::test
