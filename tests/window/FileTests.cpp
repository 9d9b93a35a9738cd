/*
 * Drives the window through opening, saving, exporting and flat copies by its buttons, menus,
 * drops and message boxes, then checks the chapter and the files on disk. A typical test starts a
 * command, picks a file in the chooser, answers the question that follows and calls settle so that
 * the work behind it finishes. What is checked before settle is the state during a job, and what
 * is checked after it is the outcome, so the two must not change places. A launch begins again
 * with an empty chapter while the files in scratch stay, which is how a test saves in one run and
 * reopens in the next.
 */
#include "WindowTest.h"

#include "platform/AudioReaders.h"
#include "project/FolderLayout.h"
#include "support/FullDisk.h"
#include "ui/panels/ExportPanel.h"
#include "window/Sidecar.h"

#include <optional>

namespace bv::test
{
using Opening = WindowTest;

TEST_F (Opening, AFileBecomesTheChapterButNeitherItsNameNorItsProject)
{
    // The chapter is saved and copied first, so that there is an old project and a filled
    // clipboard for the opened file to leave behind.
    record (speech (second));
    const auto project = saveAs ("Chapter 3");
    press (Action::selectAll);
    choose ("Copy");

    click ("Open");
    pick (writeWav (scratch / "Other.wav", sine (3000, 440.0, 0.5f, 48000.0, 2), 48000.0));
    answer ("Open Other?", "Open it");
    // This must come before settle, because the title speaks of reading only until the file is in.
    EXPECT_EQ (title(), "reading Other.wav");
    settle();

    EXPECT_EQ (chapter().length(), 3000);
    EXPECT_EQ (chapter().rate, 48000.0);
    EXPECT_EQ (chapter().channels, 2);
    EXPECT_EQ (title(), "Chapter 3");
    EXPECT_FALSE (canChoose ("Paste"));

    // Save opens a chooser again although the title is still Chapter 3, since the opened audio is
    // not tied to that project. The empty pick chooses no file, and the project on disk must still
    // hold its one second, not the 3000 samples now in the chapter.
    click ("Save");
    pick ({});
    EXPECT_EQ (savedAudio (project).getNumSamples(), second);
}

// The README's ways back to a saved project, followed as it writes them. The Open button is for audio files.
TEST_F (Opening, TheReadmesWaysBackToASavedProjectOpenIt)
{
    // The passage is cut from the README itself, from the Save step to the next blank line, so
    // rewording that step can fail this test.
    const auto step = juce::File (QUILO_README)
                          .loadFileAsString()
                          .fromFirstOccurrenceOf ("**Save** keeps the chapter as a project", false, false)
                          .upToFirstOccurrenceOf ("\n\n", false, false);
    // The menu item is the text between the bold File marker and the closing asterisks. Either cut
    // gives an empty string when its opening text is not found, which the assertion below catches
    // before the name is used.
    const auto item = step.fromFirstOccurrenceOf ("**File > ", false, false).upToFirstOccurrenceOf ("**", false, false);
    ASSERT_TRUE (item.isNotEmpty() && step.contains ("drop the folder on the window")) << step;

    record (speech (second));
    const auto project = saveAs ("Chapter 3");

    // Each way back starts from a new launch with an empty chapter. Otherwise the chapter recorded
    // above could pass for a reopened one.
    for (const auto byMenu : { true, false })
    {
        launch();
        ASSERT_EQ (chapter().length(), 0);

        if (byMenu)
        {
            choose (item);
            pick (project);
        }
        else
        {
            drop (project);
        }

        settle();
        EXPECT_EQ (title(), "Chapter 3") << byMenu;
        EXPECT_EQ (chapter().length(), second) << byMenu;
    }

    // The project goes through the audio button this time, and the chapter has to stay empty.
    launch();
    click ("Open");
    pick (project);
    settle();
    EXPECT_EQ (chapter().length(), 0);
}

TEST_F (Opening, AnMp3OpensAfterAWordOfWarning)
{
    record (speech (2 * second));
    // The first click opens the export panel and the second, on the panel's own button, starts the
    // export that asks for a file.
    click ("Export");
    click ("Export");
    pick (scratch / "Proof.mp3");
    settle();
    click ("OK");

    drop (scratch / "Proof.mp3");
    answer ("Open Proof?", "Open it");
    EXPECT_TRUE (answer ("That is an mp3").startsWith ("Punching into an mp3 means the whole chapter is encoded"));
    settle();

    // The mp3 itself serves as the take; no converted file takes its place.
    EXPECT_EQ (chapter().takeFiles(), juce::Array<juce::File> { scratch / "Proof.mp3" });
    // The decoded length may differ a little from what was recorded, so a hundredth of a second
    // either way is allowed.
    EXPECT_NEAR (static_cast<double> (chapter().length()), 2.0 * second, 0.01 * second);
}

// Dropping a file during a take ends in the usual question, and Cancel there must leave the two
// recorded seconds in the chapter, for an audio file and for a project alike.
TEST_F (Opening, ATakeInProgressIsKeptAndAskedAboutWhateverIsOpened)
{
    record (speech (second));
    const auto project = saveAs ("Other");

    // Both are called Other, so the same question title fits the two passes.
    for (const auto& other : { writeWav (scratch / "Other.wav", speech (1000)), project })
    {
        launch();
        press (Action::record);
        feed (speech (2 * second));
        drop (other);
        answer ("Open Other?", "Cancel");
        settle();
        EXPECT_EQ (chapter().length(), 2 * second);
    }
}

TEST_F (Opening, WhatCannotBeOpenedSaysSoAndChangesNothing)
{
    (scratch / "Noise.wav").replaceWithText ("not audio");
    (scratch / "Broken.quiloproj/chapter.json").create();
    // The session folder is noted before the failures, to show at the end that none of them moved
    // the chapter to another one.
    const auto folder = session();

    // A file that cannot be read is refused before the take is touched, so the recorder is still
    // recording after the message and the second fed next can be kept.
    press (Action::record);
    drop (scratch / "Noise.wav");
    answer ("Cannot open that");
    EXPECT_EQ (recorder().state(), TransportState::recording);
    feed (speech (second));
    press (Action::keepTake);

    choose ("Open Project File");
    pick (scratch / "Noise.wav");
    answer ("That is not a project");

    // The folder has a chapter.json, but an empty one. It gets as far as the question, and the
    // failure shows only once the user has agreed to open it.
    drop (scratch / "Broken.quiloproj");
    answer ("Open Broken?", "Open it");
    answer ("Could not reopen that chapter");

    EXPECT_EQ (session(), folder);
    EXPECT_EQ (chapter().length(), second);
}

TEST_F (Opening, NothingEditsRecordsOrRunsWhileAFileIsBeingRead)
{
    record (speech (second));
    press (Action::selectAll);
    drop (writeWav (scratch / "Other.wav", speech (1000)));
    answer ("Open Other?", "Open it");

    // Taken after the question is answered and before settle, so the file is still being read
    // while the actions below are tried.
    const int version = chapter().version;

    // Press returns true for each of these although nothing comes of them. The unchanged version
    // further down is what shows that no edit went through.
    for (const auto action : { Action::record, Action::punchAndRoll, Action::deleteSelection, Action::undo })
        EXPECT_TRUE (press (action));

    // A second file dropped during the read must not take over: after settle the length is the
    // 1000 samples of the first file, not the 2000 of this one.
    drop (writeWav (scratch / "Third.wav", speech (2000)));
    EXPECT_TRUE (recorder().isIdle());
    EXPECT_EQ (chapter().version, version);

    for (const auto* name : { "Punch & roll", "Save", "Test", "Master", "Export" })
        EXPECT_FALSE (canClick (name)) << name;

    settle();
    EXPECT_EQ (chapter().length(), 1000);
    EXPECT_TRUE (canClick ("Punch & roll"));
}

// A job can start in two gaps: between the pick and the answer to the question, or between opening
// the chooser and the pick. Both are tried for both menu items, and in both the file is refused
// when its turn comes.
TEST_F (Opening, WhatIsPickedOrConfirmedWhileAJobRunsIsRefusedInSoManyWords)
{
    record (speech (second));
    const auto project = saveAs ("Other");
    // With this the chapter is two seconds long, unlike the project's one second and the 1000
    // samples of the WAV, so the length checked below tells whether either was opened.
    record (speech (second, 2));
    const auto busy = "Quilo is in the middle of something else. Try again when that has finished.";

    for (const auto& [item, other] : { std::pair { "Open Audio File", writeWav (scratch / "Other.wav", speech (1000)) },
                                       std::pair { "Open Project File", project } })
    {
        choose (item);
        pick (other);
        choose ("Test against the ACX levels");
        answer ("Open Other?", "Open it");
        EXPECT_EQ (answer ("Cannot open that"), busy) << item;
        settle();

        // Here the job starts before anything is picked, so the refusal comes straight away and
        // the question about opening Other is not asked.
        choose (item);
        choose ("Test against the ACX levels");
        pick (other);
        EXPECT_EQ (answer ("Cannot open that"), busy) << item;
        settle();
        EXPECT_EQ (chapter().length(), 2 * second) << item;
    }
}

TEST_F (Opening, NoChooserOpensWhileAJobRuns)
{
    record (speech (second));
    // The menu is built while nothing runs, and its items are run later by their IDs. This is the
    // case of a menu left open while a job starts, where greyed items cannot be relied on.
    const auto menu = window->buildMenu (0);

    for (const auto* name : { "Open Project File", "Open Audio File" })
    {
        click ("Test");

        // Items are found by how their text begins, so anything that follows the name in the menu
        // does not matter.
        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text.startsWith (name))
                window->runMenuItem (items.getItem().itemID);

        EXPECT_FALSE (desktop.openChooser) << name;
        settle();
    }
}

TEST_F (Opening, AProjectIsWorkedOnAsACopyAndWinsOverAFileInTheSameDrop)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");
    // The bytes are kept so that the recording made after reopening can be shown not to reach the
    // saved project.
    const auto saved = bytesOf (project.getChildFile ("chapter.json"));
    const auto oldSession = session();

    // The WAV comes first in the list, so the project wins by its kind and not by its place.
    window->filesDropped ({ writeWav (scratch / "a.wav", speech (10)).getFullPathName(), project.getFullPathName() }, 0,
                          0);
    answer ("Open Chapter 3?", "Open it");
    record (speech (second, 2));
    tick (30);

    // The earlier session folder goes once the project is open. The new take is then found in the
    // new session, which holds two seconds, while the project keeps its old chapter.json and its
    // single WAV.
    EXPECT_FALSE (oldSession.exists());
    EXPECT_EQ (savedAudio (session()).getNumSamples(), 2 * second);
    EXPECT_EQ (bytesOf (project.getChildFile ("chapter.json")), saved);
    EXPECT_EQ (project.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), 1);
}

//======================================================================================================================
using Saving = WindowTest;

TEST_F (Saving, TheFirstSaveNamesTheChapterAndTheNextAsksNothing)
{
    record (speech (second));
    // The dot is part of the name. If .5 were taken for an extension, the title would come out as
    // Chapter 1.
    const auto project = saveAs ("Chapter 1.5");
    EXPECT_EQ (title(), "Chapter 1.5");

    record (speech (second, 2));
    choose ("Save Project File");
    EXPECT_FALSE (desktop.openChooser);
    // The busy text is there only while the save runs, so it is read before settle.
    EXPECT_EQ (status().busyText, "Saving");
    settle();
    EXPECT_TRUE (soundTheSame (savedAudio (project), readAll (chapter())));
}

TEST_F (Saving, ATakeThatBeganWhileTheChooserWasOpenIsNotLeftOutUnsaid)
{
    record (speech (second));
    click ("Save");
    // The take begins after the chooser has opened, so the check made when Save was clicked is not
    // enough. The save is refused with a message and no project folder is left, where a project
    // without the new take might have passed for complete.
    press (Action::record);
    pick (scratch / "Chapter 3");
    settle();

    EXPECT_TRUE (answer ("Could not save the project").contains ("in the middle of something else"));
    EXPECT_FALSE ((scratch / "Chapter 3.quiloproj").exists());
}

TEST_F (Saving, AProjectOpensWithoutHavingToBuildItsPyramids)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");

    Peaks cached;
    // The cache is read from beside the project's copy of the take. A missing or unreadable one
    // makes this fail, and opening would then have to work the peaks out from the audio.
    ASSERT_TRUE (cached.readCache (project.getChildFile ("take1.wav")));
    EXPECT_EQ (cached.total, second);
    EXPECT_NEAR (cached.peakWithin (0, second), 0.2f, 0.001f);
}

TEST_F (Saving, AnotherProjectOfTheSameNameIsReplacedOnlyWhenTheUserSaysSo)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");
    // A new launch has no project of its own, so the next save asks for a place and meets the
    // folder of the same name.
    launch();
    record (speech (2 * second));

    // Cancel comes first, while the project still holds one second. After a replacement it would
    // hold two, and a Cancel that wrongly replaced it could not be told apart.
    for (const auto& [button, length] : { std::pair { "Cancel", second }, std::pair { "Replace it", 2 * second } })
    {
        saveAs ("Chapter 3");
        answer ("Replace Chapter 3.quiloproj?", button);
        settle();
        EXPECT_EQ (savedAudio (project).getNumSamples(), length);
    }
}

//======================================================================================================================
/** Each way of writing a file from the chapter, up to its chooser. */
struct Writing : WindowTest
{
    // One command under test: start leads up to the open chooser, and failureTitle heads the
    // message box shown when that command fails or is refused.
    struct Command
    {
        std::function<void()> start;
        const char* failureTitle;
    };

    // Opens the panel only if it is not already there, because with the panel open the same Export
    // click starts the export. Tests can therefore call this again after a failed export.
    void exportAsWav()
    {
        if (find<ExportPanel>() == nullptr)
            click ("Export");

        find<ExportPanel>()->formatSwitch.setSelected (ExportSettings::wavFloat);
        click ("Export");
    }

    void exportEverythingAsASelection()
    {
        press (Action::selectAll);
        choose ("Export selection");
    }

    // Tests rely on this order. The flat copy is at index 0 and the two exports follow, with the
    // one that leaves its panel open last.
    const std::array<Command, 3> commands { Command { [this] { choose ("Save a flat copy"); }, "Could not save" },
                                            Command { [this] { exportEverythingAsASelection(); },
                                                      "Could not export the selection" },
                                            Command { [this] { exportAsWav(); }, "Could not export" } };
};

TEST_F (Writing, ANameGetsItsExtensionBeforeTheOverwriteQuestion)
{
    open (speech (second));

    for (const auto& command : commands)
    {
        // The target is written afresh in each pass with ten samples, so the question is asked
        // every time and a file that was not replaced cannot match the chapter.
        const auto target = writeWav (scratch / "Out 1.5.wav", speech (10));
        command.start();
        // The name is picked without .wav. The question has to name Out 1.5.wav, because asking
        // about the bare name would find no file and then overwrite the real one unasked.
        pick (scratch / "Out 1.5");
        answer ("Replace Out 1.5.wav?", "Replace it");
        settle();
        EXPECT_TRUE (soundTheSame (readAudio (target), readAll (chapter()))) << command.failureTitle;
    }
}

// A chapter plays from its take files, so writing over one would destroy the audio being written.
// Each command must refuse, however the path to the take is spelled.
TEST_F (Writing, NoTakeIsEverWrittenOver)
{
    const auto take = open (speech (second));
    const auto before = bytesOf (take);
    // The link sits in the scratch folder and points back at it, so link/opened.wav is the take
    // under another path. Comparing path text alone would miss it.
    ASSERT_TRUE (scratch.folder.createSymbolicLink (scratch / "link", false));

    for (const auto& command : commands)
    {
        for (const auto& name : { "opened.wav", "opened", "link/opened.wav" })
        {
            command.start();
            pick (scratch / name);
            EXPECT_EQ (answer (command.failureTitle), "That file is part of this chapter. Choose another name.");
        }
    }

    // Any write that was started by mistake is given time to finish before the bytes are compared.
    settle();
    EXPECT_EQ (bytesOf (take), before);
    (scratch / "link").deleteFile();
}

// The copy in the project folder is guarded as well, though the chapter has been working from its
// own session: overwriting take1.wav would damage the saved project.
TEST_F (Writing, TheSavedProjectsCopyOfATakeIsNeverWrittenOver)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");

    for (const auto& command : commands)
    {
        command.start();
        pick (project.getChildFile ("take1.wav"));
        EXPECT_EQ (answer (command.failureTitle), "That file is part of this chapter. Choose another name.");
    }
}

TEST_F (Writing, WhatBeganWhileTheChooserWasOpenIsNotOverrun)
{
    open (speech (second));

    for (const auto& command : commands)
    {
        command.start();
        press (Action::record);

        // Behind the export panel no take can begin, and the export goes ahead.
        const bool behindThePanel = find<ExportPanel>() != nullptr;
        EXPECT_EQ (recorder().isIdle(), behindThePanel) << command.failureTitle;
        pick (scratch / "Out.wav");

        if (! behindThePanel)
        {
            EXPECT_TRUE (answer (command.failureTitle).contains ("in the middle of something else"));
        }

        // Brings the recorder back to idle for the next command. In the panel's pass there is no
        // take to abandon.
        press (Action::abandonTake);
        settle();
        // Nothing deletes Out.wav between passes, so this holds only because the export that
        // succeeds is the last command.
        EXPECT_EQ ((scratch / "Out.wav").exists(), behindThePanel) << command.failureTitle;
    }
}

TEST_F (Writing, ASelectionIsNotExportedFromAChapterThatHasSinceChanged)
{
    open (speech (second));
    exportEverythingAsASelection();
    // The range was fixed when the chooser opened, and the audio it covered is gone by the time a
    // file is picked. Exporting the same positions would write something the user did not select.
    press (Action::deleteSelection);
    pick (scratch / "Out.wav");
    answer ("Could not export the selection");
}

TEST_F (Writing, AFailureIsReportedUnderItsCommandsTitle)
{
    open (speech (second));

    for (const auto& command : commands)
    {
        command.start();
        // The disk is made to fill only after the command has started, and the limit ends with
        // each pass. One second of audio needs more than these 10000 bytes, so the failure comes
        // during the write.
        const FullDisk full (10000);
        pick (scratch / "Out.wav");
        settle();
        answer (command.failureTitle);
        EXPECT_TRUE (status().busyText.isEmpty());
        // A failed write must not leave a sidecar beside a file that was never completed.
        EXPECT_FALSE (sidecarFor (scratch / "Out.wav").exists());
    }

    // The panel goes back to its choices, so the export can be tried again without reopening it.
    EXPECT_EQ (find<ExportPanel>()->state(), ExportPanel::State::choosing);
}

TEST_F (Writing, AnExportShowsItsVerdictAndItsChoicesAreRemembered)
{
    open (speech (3 * second));
    choose ("Export chapter");
    ASSERT_NE (find<ExportPanel>(), nullptr);
    exportAsWav();
    pick (scratch / "Out.wav");
    EXPECT_EQ (find<ExportPanel>()->state(), ExportPanel::State::exporting);
    settle();

    EXPECT_EQ (find<ExportPanel>()->state(), ExportPanel::State::finished);
    // The test speech peaks at 0.2 of full scale, and 20 * log10 (0.2) is about -14 dB.
    EXPECT_NEAR (find<ExportPanel>()->result().peakDb, -14.0, 0.2);
    EXPECT_EQ (Preferences::read (preferencesFile()).exportSettings.format, ExportSettings::wavFloat);

    click ("OK");
    EXPECT_EQ (find<ExportPanel>(), nullptr);
}

TEST_F (Writing, QuittingUnderASelectionExportLeavesAllOfItOrNothing)
{
    record (speech (20 * second));
    // Read now, because the window and its chapter are gone by the time the files are compared.
    const auto whole = readAll (chapter());
    exportEverythingAsASelection();
    requestQuit();

    pick (scratch / "Out.wav");
    answer ("Save before closing?", "Close without saving");
    // The window is destroyed without a settle, so the export may be at any point. Delivering
    // afterwards runs whatever was posted to the desktop, which must not need the window any more.
    window = nullptr;
    desktop.deliver();

    // No file at all also passes. What is found must be the whole selection, so a half-written or
    // temporary file left in the folder fails here.
    for (const auto& file : scratch.folder.findChildFiles (juce::File::findFiles, false))
        EXPECT_TRUE (soundTheSame (readAudio (file), whole)) << file.getFileName();
}

TEST_F (Writing, AnExportOverAFlatCopyTakesAwayItsMasteredRangesOnceItIsInPlace)
{
    const auto copy = scratch / "Flat.wav";
    // Both lists hold the raw runs that a reopened copy should report. The one called mastered has
    // a gap from second to 2 * second, where the mastered range lies; the one called raw has no
    // gap.
    const std::vector<SampleRange> mastered { { 0, second }, { 2 * second, 3 * second } }, raw { { 0, 3 * second } };

    // A byte short of the copy's own size: a selection, written the same way, fails only as it is completed.
    const auto writeOverTheCopy = [&] (const Command& command, bool diskIsFull)
    {
        launch();
        open (speech (3 * second));
        command.start();
        pick (copy);
        // Declared outside the condition so that the limit lasts through the answer and settle,
        // and is lifted when the lambda returns.
        std::optional<FullDisk> full;

        if (diskIsFull)
            full.emplace (copy.getSize() - 1);

        answer ("Replace Flat.wav?", "Replace it");
        settle();
    };

    // The ranges are checked by opening the copy in a new launch, so they can only have come from
    // what is on disk.
    const auto rawRunsOfTheCopy = [&]
    {
        launch();
        drop (copy);
        settle();
        return chapter().rawRunsWithin (0, chapter().length());
    };

    // The flat copy command makes the file being written over, so only the two exports are tried
    // on it.
    for (const auto* command : { &commands[1], &commands[2] })
    {
        launch();
        open (speech (3 * second));
        chapter().markRangeMastered (second, 2 * second);
        commands[0].start();
        pick (copy);

        // In the second pass the copy from the first is still there, and the question is asked.
        if (copy.existsAsFile())
            answer ("Replace Flat.wav?", "Replace it");

        settle();

        // The failing export runs first. The old audio is then still in place, so its ranges must
        // survive; removing them before the new file is in place would lose them here.
        writeOverTheCopy (*command, true);
        answer (command->failureTitle);
        EXPECT_EQ (rawRunsOfTheCopy(), mastered) << command->failureTitle;

        writeOverTheCopy (*command, false);
        EXPECT_EQ (rawRunsOfTheCopy(), raw) << command->failureTitle;
    }
}

TEST_F (Writing, AFlatCopysRangesAreNotTakenByAnotherFileOfItsName)
{
    open (speech (3 * second));
    chapter().markRangeMastered (second, 2 * second);
    choose ("Save a flat copy");
    pick (scratch / "Flat.wav");
    settle();

    click ("Export");
    find<ExportPanel>()->formatSwitch.setSelected (ExportSettings::mp3At320);
    click ("Export");
    // Exported beside Flat.wav under the same base name. A sidecar found by base name alone would
    // give the mp3 the WAV's ranges.
    pick (scratch / "Flat.mp3");
    settle();

    launch();
    drop (scratch / "Flat.mp3");
    answer ("That is an mp3");
    settle();
    // The length comes from the chapter, since a decoded mp3 need not be exactly three seconds
    // long.
    EXPECT_EQ (chapter().rawRunsWithin (0, chapter().length()),
               (std::vector<SampleRange> { { 0, chapter().length() } }));

    launch();
    drop (scratch / "Flat.wav");
    settle();
    EXPECT_EQ (chapter().rawRunsWithin (0, chapter().length()),
               (std::vector<SampleRange> { { 0, second }, { 2 * second, 3 * second } }));
}

//======================================================================================================================
using FlatCopy = WindowTest;

TEST_F (FlatCopy, BringsItsMasteredRangesBackWhateverTheChaptersRate)
{
    // The mark covers the middle one of three seconds. At 48000 that is sample 48000 to 96000, yet
    // either copy has to come back with second to 2 * second, so the positions must follow the
    // copy's own rate.
    for (const int rate : { 44100, 48000 })
    {
        launch();
        open (speech (3 * rate), rate);
        chapter().markRangeMastered (rate, 2 * rate);

        const auto copy = scratch / ("Flat " + juce::String (rate) + ".wav");
        choose ("Save a flat copy");
        pick (copy);
        settle();
        EXPECT_FALSE (sidecarFor (copy).loadFileAsString().containsChar ('\n'));

        launch();
        drop (copy);
        settle();
        EXPECT_EQ (chapter().rawRunsWithin (0, 3 * second),
                   (std::vector<SampleRange> { { 0, second }, { 2 * second, 3 * second } }));
    }
}

// The README names what a flat copy leaves beside the WAV, which a narrator moving the WAV should move with it.
TEST_F (FlatCopy, LeavesOnlyTheFilesThatTheReadmeNames)
{
    // Only the one table row is taken, up to the end of its line, so a file named elsewhere in the
    // README does not count.
    const auto row = juce::File (QUILO_README)
                         .loadFileAsString()
                         .fromFirstOccurrenceOf ("| a flat copy, from **File > Save a flat copy", false, false)
                         .upToFirstOccurrenceOf ("\n", false, false);
    const auto folder = scratch / "Flat copies";
    ASSERT_TRUE (folder.createDirectory());

    open (speech (second));
    chapter().markRangeMastered (0, second / 2);
    choose ("Save a flat copy");
    pick (folder.getChildFile ("Chapter 3.wav"));
    settle();

    const auto written = folder.findChildFiles (juce::File::findFiles, false);
    EXPECT_EQ (written.size(), 2);

    // The part of each file name after Chapter 3 is put behind the word name and looked up in the
    // row, so the README must give the exact ending of each extra file.
    for (const auto& file : written)
        EXPECT_TRUE (file.getFileName() == "Chapter 3.wav"
                     || row.contains ("`name" + file.getFileName().fromFirstOccurrenceOf ("Chapter 3", false, false)
                                      + "` for `name.wav`"))
            << file.getFileName() << " is not in the README's row: " << row;
}

TEST_F (FlatCopy, OfAStereoChapterIsThatChapterAsItPlays)
{
    // The last argument asks for two channels. A copy mixed down to mono would not match.
    const auto stereo = noise (second, 0.2f, 1, 2);
    open (stereo);

    choose ("Save a flat copy");
    pick (scratch / "Flat.wav");
    settle();
    EXPECT_TRUE (soundTheSame (readAudio (scratch / "Flat.wav"), stereo));
}

TEST_F (FlatCopy, ASidecarThatCannotBeRenewedDoesNotStayToDescribeOtherAudio)
{
    const auto file = open (speech (second));
    writeSidecar (chapter(), file);
    ASSERT_TRUE (sidecarFor (file).exists());

    // Four bytes are too few for the new sidecar. The old one must go all the same, because it
    // would describe audio that may have changed since.
    const FullDisk full (4);
    writeSidecar (chapter(), file);
    EXPECT_FALSE (sidecarFor (file).exists());
}

TEST_F (FlatCopy, ADamagedSidecarMarksNothing)
{
    const auto file = open (speech (second));

    // In turn: nothing, JSON that breaks off, a list where an object belongs, a number where a
    // list belongs, and entries that are no range, run backwards or lie beyond any sample
    // position. Each must leave the whole second raw.
    for (const auto* text : { "", "{\"mastered\": [{\"from\": 0, ", "[1, 2]", "{\"mastered\": 3}",
                              "{\"mastered\": [7, {\"from\": 900, \"to\": 100}, {\"from\": 1e300, \"to\": 1e301}]}" })
    {
        sidecarFor (file).replaceWithText (text);
        applySidecar (chapter(), file);
        EXPECT_EQ (chapter().rawRunsWithin (0, second), (std::vector<SampleRange> { { 0, second } })) << text;
    }
}

TEST (FileNames, ASelectionIsNamedForWhereItBegins)
{
    // Fractions are dropped, not rounded: 75.9 becomes 75 seconds, which is 1-15. Minutes do not
    // roll over into hours, so 4000 seconds are 66 minutes and 40 seconds.
    for (const auto& [seconds, tag] :
         { std::pair { 0.0, "0-00" }, { 59.99, "0-59" }, { 75.9, "1-15" }, { 4000.0, "66-40" } })
        EXPECT_EQ (positionTag (seconds), tag);
}
} // namespace bv::test
