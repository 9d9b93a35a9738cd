/*
 * Runs the picture-writing command-line modes inside the test process, then checks the files they
 * leave, the text they print and the status they return. The fixture makes a scratch folder the
 * current working directory, so that relative names land there and `picture` can read them back.
 * `run` is the common path: it captures standard output around `cli::runMode`, checks the status
 * and hands the text back for comparison. The icon sheet is the exception, being written to a
 * fixed path outside that folder.
 */
#include "cli/Console.h"
#include "cli/Modes.h"
#include "support/FullDisk.h"
#include "support/ScratchFolder.h"
#include "support/Screen.h"
#include "ui/theme/Lockup.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
struct ImageMode : testing::Test
{
    ImageMode() { scratch.folder.setAsCurrentWorkingDirectory(); }
    ~ImageMode() override { previousFolder.setAsCurrentWorkingDirectory(); }

    /** Runs a mode, and answers what it printed. */
    static juce::String run (const juce::StringArray& commandLine, int expectedStatus = cli::finished)
    {
        testing::internal::CaptureStdout();
        const auto status = cli::runMode (commandLine);
        // Capturing has to end before the status is checked, or the message of a failed check
        // would be swallowed with the mode's own output.
        const juce::String printed = testing::internal::GetCapturedStdout();

        // An EXPECT, since an ASSERT cannot be used in a function that returns a value; the test
        // goes on after a wrong status.
        EXPECT_EQ (status, expectedStatus) << commandLine.joinIntoString (" ");
        return printed;
    }

    juce::Image picture (const juce::String& name) const { return juce::ImageFileFormat::loadFrom (scratch / name); }

    juce::ScopedJuceInitialiser_GUI gui;
    // Read before the constructor's body changes the folder, as members are initialised first. The
    // destructor's body goes back to it before `scratch` is destroyed.
    const juce::File previousFolder = juce::File::getCurrentWorkingDirectory();
    ScratchFolder scratch;
};
} // namespace

TEST_F (ImageMode, EachWritesItsPictureUnderItsDefaultName)
{
    const struct
    {
        const char *flag, *name;
        int width, height;
        // Whether the mode prints a "wrote" line with the full path; the others must print nothing
        // at all.
        bool announced;
    } cases[] {
        { "--splashshot", "splash.png", 1624, 528, true }, { "--aboutshot", "about.png", 556, 4000, false },
        { "--stripshot", "strip.png", 1280, 168, false },  { "--editshot", "edit.png", 912, 252, true },
        { "--barshot", "bar.png", 432, 452, true },        { "--markshot", "mark.png", markSpan() + 40, 60, true }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.flag);
        EXPECT_EQ (run ({ c.flag }), c.announced ? "wrote " + (scratch / c.name).getFullPathName() + "\n" : "");

        const auto image = picture (c.name);
        // Stops the test on a wrong size, which includes a picture that did not load, before any
        // pixel is read.
        ASSERT_EQ (image.getWidth(), c.width);
        ASSERT_EQ (image.getHeight(), c.height);

        // A copy flooded with the colour near the corner stands for an empty picture, so one of
        // the right size but without content fails.
        auto blank = image.createCopy();
        blank.clear (blank.getBounds(), image.getPixelAt (5, 5));
        EXPECT_GT (differingPixels (image, blank), 1000);
    }

    // One file for each of the six cases: a mode that left a temporary file beside its picture
    // would be caught here.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFiles), 6);
}

TEST_F (ImageMode, EachMomentOfTheSplashIsLabelledJustInsideItsFrame)
{
    run ({ "--splashshot" });
    const auto sheet = picture ("splash.png");
    const juce::Colour background { 0xff121316 };

    const auto pixelsIn = [&] (juce::Rectangle<int> area, auto&& matches)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += matches (sheet.getPixelAt (x, y)) ? 1 : 0;

        return count;
    };

    for (int moment = 0; moment < 6; ++moment)
    {
        SCOPED_TRACE (moment);
        // Frames stand in three columns and two rows, 16 pixels apart. Moment 4 is at x = 16 + 536
        // * 1 = 552 and y = 16 + 256 * 1 = 272. With the last margin, the sheet comes to 16 + 536
        // * 3 = 1624 by 16 + 256 * 2 = 528.
        const juce::Rectangle frame (16 + 536 * (moment % 3), 16 + 256 * (moment / 3), 520, 240);

        // The label is the brightest thing so low on the card: nothing else there is lighter than faint text.
        const auto labelRow = frame.withTrimmedTop (222).withHeight (16);
        EXPECT_GT (pixelsIn (labelRow, [] (juce::Colour c) { return c.getGreen() > 0x70; }), 20);

        // The 16 lines right under the frame must be bare background, so that a label running over
        // the edge is noticed.
        const auto gapBelow = frame.withY (frame.getBottom()).withHeight (16);
        EXPECT_EQ (pixelsIn (gapBelow, [&] (juce::Colour c) { return c != background; }), 0);
    }
}

TEST_F (ImageMode, TheEditBarsPictureAlwaysReplacesTheIconSheetToo)
{
    const juce::File icons ("/tmp/icons.png");
    // Rounded down to a whole second, so that a file time kept without milliseconds does not look
    // too early: a start at 5.700 s counts as 5.000 s. The time is what proves the writing, as the
    // sheet may be there from an earlier run.
    const auto started = juce::Time ((juce::Time::getCurrentTime().toMilliseconds() / 1000) * 1000);

    run ({ "--editshot", "bars.png" });

    EXPECT_GE (icons.getLastModificationTime(), started);
    const auto sheet = juce::ImageFileFormat::loadFrom (icons);
    EXPECT_EQ (sheet.getBounds(), juce::Rectangle (120, 60));
    EXPECT_TRUE (picture ("bars.png").isValid());

    // The tests' TMPDIR is a folder of their own, and the README says that the sheet does not follow it.
    ASSERT_NE (juce::File::getSpecialLocation (juce::File::tempDirectory), icons.getParentDirectory());
    // Cut down to the rest of one table row, so that both phrases must stand in that row. It is
    // empty, and the check fails, if the row's first cell is reworded.
    const auto row = juce::File (QUILO_README)
                         .loadFileAsString()
                         .fromFirstOccurrenceOf ("| the icon buttons' picture |", false, false)
                         .upToFirstOccurrenceOf ("\n", false, false);
    EXPECT_TRUE (row.contains ("`" + icons.getFullPathName() + "`, which `quilo --editshot` writes each time")
                 && row.contains ("whatever `TMPDIR` says"))
        << row;
}

TEST_F (ImageMode, TheChainPanelsWidthIsHeldToASaneRange)
{
    // 300 is raised to the lower limit, a word that is no number gives that limit too, and the
    // last, too large for a 32-bit int, must end at the upper limit and not wrap round.
    for (const auto& [argument, width] :
         { std::pair { "2000", 2000 }, { "300", 400 }, { "wide", 400 }, { "99999999999", 8192 } })
    {
        run ({ "--stripshot", "my strip.png", argument });
        EXPECT_EQ (picture ("my strip.png").getWidth(), width);
    }
}

TEST_F (ImageMode, ARecordingWhoseNameHoldsAFlagIsNotOverwritten)
{
    const auto recording = scratch / "take--barshot.wav";
    ASSERT_TRUE (recording.replaceWithText ("a voice"));

    // The path is the only argument and holds "--barshot" in its middle. The mode still runs, but
    // must write to its default name and not to the path.
    run ({ recording.getFullPathName() });

    EXPECT_EQ (recording.loadFileAsString(), "a voice");
    EXPECT_TRUE (picture ("bar.png").isValid());
}

TEST_F (ImageMode, APictureThatCannotBeWrittenFailsLeavesTheOldOneAndIsNotAnnounced)
{
    const auto old = scratch / "bar.png";
    ASSERT_TRUE (old.replaceWithText ("the old picture"));

    // Made only once the old picture is in place, and alive until the test ends, so that it covers
    // both runs.
    const FullDisk full (2000);
    EXPECT_EQ (run ({ "--barshot" }, cli::operationFailed), "");
    EXPECT_EQ (run ({ "--barshot", "no/such/folder.png" }, cli::operationFailed), "");

    EXPECT_EQ (old.loadFileAsString(), "the old picture");
    // Folders are counted too: neither a half-written file nor the missing "no" folder may have
    // appeared.
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}
} // namespace bv::test
