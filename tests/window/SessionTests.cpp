/*
 * Checks that recordings and edits outlive failed saves, crashes, restarts and quitting. The
 * window keeps its takes and autosaves in a session folder, and when it closes in order it marks a
 * folder worth keeping with a file named "closed". crashAndRelaunch() puts the disk back to how it
 * was before the old window closed, so the new window finds what a crash would leave and can offer
 * to recover it. The tests then answer the queued questions in the order they came and read the
 * saved chapter back from its folder. Twenty ticks make up one second of the window's time.
 */
#include "WindowTest.h"

#include "platform/UserFolders.h"
#include "project/ChapterFile.h"
#include "project/Session.h"
#include "support/FullDisk.h"

namespace bv::test
{
namespace
{
constexpr auto recoveryQuestion = "Quilo did not close properly";
constexpr auto closingQuestion = "Save before closing?";

/** Long enough for a take's header to have been brought up to date once. */
constexpr int longTake = 6 * second;

bool isClosed (const juce::File& session)
{
    return session.getChildFile ("closed").existsAsFile();
}

/** The length of the chapter saved in a folder, without reading its audio; -1 when it does not open. */
int64 savedLength (const juce::File& folder)
{
    Chapter saved;
    juce::String title, error;
    return loadChapter (saved, folder, title, error) ? saved.length() : -1;
}
} // namespace

using Session = WindowTest;

TEST_F (Session, AKeptTakeIsOnDiskAtOnce)
{
    const auto read = speech (second);
    // record() runs no tick, so what is found on disk was saved by keeping the take and not by the
    // timer.
    record (read);
    EXPECT_TRUE (soundTheSame (savedAudio (session()), read));
}

TEST_F (Session, EditsAreAutosavedAfterAQuietSecondOrFiveBusyOnes)
{
    record (speech (second));
    chapter().truncate (30000);
    // Twenty ticks are one second. The save comes on the 21st, once a whole second has passed
    // without an edit.
    tick (20);
    EXPECT_EQ (savedAudio (session()).getNumSamples(), second);
    tick();
    EXPECT_EQ (savedAudio (session()).getNumSamples(), 30000);

    // An edit before each tick keeps the quiet second from coming about. The save is then forced
    // after 100 ticks, or five seconds, and holds the last edit: 30000 - 100 = 29900.
    for (int i = 1; i <= 100; ++i)
    {
        ASSERT_EQ (savedAudio (session()).getNumSamples(), 30000);
        chapter().truncate (30000 - i);
        tick();
    }

    EXPECT_EQ (savedAudio (session()).getNumSamples(), 29900);
}

TEST_F (Session, AnEditJustBeforeAJobIsSavedBeforeTheJobBegins)
{
    const std::pair<const char*, std::vector<const char*>> jobs[] { { "Testing", { "Test" } },
                                                                    { "Mastering", { "Master", "Apply" } } };
    record (speech (second));

    for (const auto& [job, clicks] : jobs)
    {
        chapter().truncate (chapter().length() - 1000);
        const auto edited = chapter().length();

        for (const auto* button : clicks)
            click (button);

        // Finding a button runs one tick, so at most two have passed since the edit, too few for
        // an autosave. The length on disk is therefore due to the start of the job, and it is read
        // before settle() lets the job finish.
        EXPECT_EQ (savedAudio (session()).getNumSamples(), edited) << job;
        settle();
    }
}

TEST_F (Session, AFailedAutosaveIsTriedAgainASecondLater)
{
    record (speech (second));
    chapter().truncate (30000);

    {
        const FullDisk full (10);
        tick (21);
    }

    // The failed try came on the 21st tick. The next one is due 20 ticks after it, so 19 must
    // change nothing.
    tick (19);
    EXPECT_EQ (savedAudio (session()).getNumSamples(), second);
    tick();
    EXPECT_EQ (savedAudio (session()).getNumSamples(), 30000);
}

TEST_F (Session, AChapterTooLargeToSaveIsTriedAgainOnlyOnceItHasChanged)
{
    // What twenty pastes of the whole would make of a single piece.
    open (speech (second));
    chapter().splice (second, second, std::vector (1 << 20, chapter().segments.front()));
    tick (21);
    ASSERT_EQ (savedLength (session()), second);

    // Every attempt makes the folder that it writes into.
    ASSERT_TRUE (session().deleteRecursively());
    // Five seconds would be time enough for several more tries, if failure alone brought them on.
    tick (100);
    EXPECT_FALSE (session().exists());

    press (Action::undo);
    tick (21);
    // The chapter plays opened.wav from the scratch folder, so deleting the session folder did not
    // take its audio away.
    EXPECT_EQ (savedLength (session()), second);
}

TEST_F (Session, AChapterPastedToHundredsOfHoursComesBackAfterACrashAndAsAProject)
{
    // An hour at the lowest rate that a file may have: as long as any other hour, and quick to write.
    constexpr int rate = 1000;
    open (noise (3600 * rate, 0.1f), rate);

    for (int paste = 0; paste < 8; ++paste)
    {
        // Each round doubles the chapter, so eight of them make 2^8 = 256 hours out of one.
        press (Action::selectAll);
        choose ("Copy");
        recorder().placeCursor (chapter().length());
        choose ("Paste");
    }

    const auto length = chapter().length();
    ASSERT_EQ (length, int64 { 256 * 3600 * rate });
    tick (21);
    crashAndRelaunch();

    answer (recoveryQuestion, "Pick up where I left off");
    EXPECT_EQ (chapter().length(), length);

    const auto project = saveAs ("Chapter 3");
    // Only the length is compared, as the 921.6 million samples would fill more than 3 GB of
    // memory.
    EXPECT_EQ (savedLength (project), length);
}

TEST_F (Session, ACrashInTheFirstTakeAfterOpeningAProjectLosesNeither)
{
    const auto first = speech (second);
    record (first);
    const auto project = saveAs ("Chapter 3");

    // In a new run the new take is take1.wav again, like the project's own.
    launch();
    drop (project);
    recorder().placeCursor (second);
    press (Action::record);
    feed (speech (longTake, 2));
    crashAndRelaunch();

    EXPECT_TRUE (answer (recoveryQuestion, "Pick up where I left off").endsWith ("is put back too."));
    answer ("The take in progress was recovered");
    EXPECT_EQ (title(), "Chapter 3");
    // One second from the project and more than four of the six recorded. What came in after the
    // last update of the take's header may be missing.
    EXPECT_GT (chapter().length(), 5 * second);

    // No chooser is answered here: the recovered chapter still knows its project, and Save writes
    // straight to it.
    click ("Save");
    settle();
    EXPECT_TRUE (soundTheSame (savedAudio (project), readAll (chapter())));

    press (Action::undo);
    EXPECT_TRUE (soundTheSame (readAll (chapter()), first));
}

TEST_F (Session, AfterACrashSaveGoesToTheProjectOnlyIfTheChapterIsStillThatProjects)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");
    record (speech (second, 2));

    const auto recoverAndSave = [this]
    {
        crashAndRelaunch();
        answer (recoveryQuestion, "Pick up where I left off");
        click ("Save");
        settle();
    };

    recoverAndSave();
    EXPECT_EQ (savedAudio (project).getNumSamples(), 2 * second);

    // Another file takes the chapter's place, so Save must no longer write to the project and has
    // to ask for a name, even after a crash.
    drop (writeWav (scratch / "Other.wav", speech (1000)));
    answer ("Open Other?", "Open it");
    settle();

    recoverAndSave();
    EXPECT_TRUE (desktop.openChooser);
    EXPECT_EQ (savedAudio (project).getNumSamples(), 2 * second);
}

TEST_F (Session, AnOpenedProjectCanBeRecoveredFromTheFirstMoment)
{
    record (speech (second));
    drop (saveAs ("Chapter 3"));
    answer ("Open Chapter 3?", "Open it");
    // Read without a tick in between: the session has to hold the opened chapter before any
    // autosave is due.
    EXPECT_EQ (savedAudio (session()).getNumSamples(), second);
}

TEST_F (Session, ACrashInTheVeryFirstTakeGivesThatTakeBack)
{
    const auto crashed = session();
    press (Action::record);
    feed (speech (longTake));
    crashAndRelaunch();
    // The relaunch began a folder of its own. Recovery returns to the crashed one and has to
    // remove this one, which holds nothing.
    const auto unused = session();

    const auto offer = answer (recoveryQuestion, "Pick up where I left off");
    EXPECT_TRUE (offer.contains (" that was still open.\n\nUntitled chapter\n\nYour recordings are safe")) << offer;
    EXPECT_TRUE (offer.endsWith (" The take that was being recorded when it stopped is put back too.")) << offer;
    answer ("The take in progress was recovered");
    EXPECT_EQ (session(), crashed);
    EXPECT_FALSE (unused.exists());
    EXPECT_GT (savedAudio (crashed).getNumSamples(), 4 * second);
}

TEST_F (Session, ATakeCanBeRecoveredForAsLongAsItsAutosaveFails)
{
    const auto crashed = session();
    record (speech (second));
    press (Action::record);
    feed (speech (second, 2));

    // A folder with a file in it takes a name that saving needs, so the chapter cannot be saved
    // for as long as it stands.
    const auto obstacle = crashed.getChildFile (projectfiles::chapterWritingName);
    ASSERT_TRUE (obstacle.getChildFile ("in the way").create());
    press (Action::keepTake);

    // Neither closing the window nor a recovery that cannot be saved may be the end of it.
    for (int run = 0; run < 2; ++run)
    {
        // launch() closes the old window in the ordinary way, not as a crash, and the take must be
        // offered all the same.
        launch();
        tick();
        answer (recoveryQuestion, "Pick up where I left off");
        answer ("The take in progress was recovered");
        EXPECT_EQ (chapter().length(), 2 * second);
    }

    obstacle.deleteRecursively();
    tick (21);
    EXPECT_EQ (savedAudio (crashed).getNumSamples(), 2 * second);
    // The note may go only now that the chapter on disk holds the take.
    EXPECT_FALSE (crashed.getChildFile (projectfiles::recordingNoteName).exists());
}

TEST_F (Session, ARenameAloneSurvivesACrash)
{
    record (speech (second));
    find<Header>()->onRename ("Chapter 9");
    // No tick runs between the rename and the crash, so the new name has to be on disk at once and
    // cannot wait for an autosave.
    crashAndRelaunch();

    const auto offer = answer (recoveryQuestion, "Pick up where I left off");
    EXPECT_TRUE (offer.contains ("\n\nChapter 9\n\n") && offer.endsWith ("This puts the edits back as well.")) << offer;
    EXPECT_EQ (title(), "Chapter 9");
}

TEST_F (Session, OneWithNothingToGiveBackDoesNotHideAnOlderOne)
{
    const auto crashed = session();
    record (speech (second));
    crashAndRelaunch();
    boxes.clear();

    const auto damaged = projectsFolder().getChildFile ("Damaged.quiloproj/chapter.json");
    ASSERT_TRUE (damaged.create());
    // An hour ahead makes the damaged project the newest, and its empty chapter file has nothing
    // to give back. A search that stopped at the newest would offer nothing.
    damaged.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1));
    launch();
    tick();

    answer (recoveryQuestion, "Pick up where I left off");
    EXPECT_EQ (session(), crashed);
    EXPECT_TRUE (damaged.exists());
}

TEST_F (Session, ReachedThroughALinkItIsNeitherOpenedNorSavedInto)
{
    record (speech (second));
    const auto link = scratch / "Link";
    ASSERT_TRUE (projectsFolder().createSymbolicLink (link, false));
    // The same session folder by another path, so comparing the paths as text would not show that
    // it is the one in use.
    const auto alias = link.getChildFile (session().getFileName());

    drop (alias);
    // The chapter has a take in it, so going on to open a project would have brought up a
    // question.
    ASSERT_TRUE (boxes.empty());

    click ("Save");
    pick (alias);
    answer ("Replace " + alias.getFileName() + "?", "Replace it");
    settle();
    answer ("Could not save the project");
}

TEST_F (Session, StartingFreshKeepsTheRecordingsAndNeverAsksAgain)
{
    const auto crashed = session();
    record (speech (second));
    crashAndRelaunch();

    EXPECT_TRUE (answer (recoveryQuestion, "Start fresh").endsWith ("This puts the edits back as well."));
    EXPECT_EQ (chapter().length(), 0);
    // If the question came again, its box would be left over and the fixture would fail the test.
    crashAndRelaunch();
    EXPECT_EQ (savedAudio (crashed).getNumSamples(), second);
}

// The README tells a narrator who started fresh where the takes of the crashed session are, how to know its folder, and
// how to open it again.
TEST_F (Session, StartingFreshLeavesTheCrashedSessionWhereTheReadmeSays)
{
    // Line breaks become spaces, because a phrase looked for below may be wrapped across two
    // lines.
    const auto paragraph = juce::File (QUILO_README)
                               .loadFileAsString()
                               .fromFirstOccurrenceOf ("\"Start fresh\"", false, false)
                               .upToFirstOccurrenceOf ("\n\n", false, false)
                               .replaceCharacter ('\n', ' ');
    // Gives the text between backticks that follows a phrase, or an empty string if the phrase is
    // not there.
    const auto quoted = [&] (const juce::String& after)
    { return paragraph.fromFirstOccurrenceOf (after + " `", false, false).upToFirstOccurrenceOf ("`", false, false); };
    // Session names carry the date and time, so only what remains without the digits can be
    // compared.
    const auto withoutDigits = [] (const juce::String& name) { return name.removeCharacters ("0123456789"); };
    const auto menuItem = paragraph.fromFirstOccurrenceOf ("**File > ", false, false)
                              .upToFirstOccurrenceOf ("**", false, false)
                              .trimCharactersAtEnd (juce::String::fromUTF8 ("\xe2\x80\xa6"));

    const auto crashed = session();
    record (speech (second));
    crashAndRelaunch();
    answer (recoveryQuestion, "Start fresh");

    EXPECT_EQ (crashed.getParentDirectory().getFullPathName(), juce::File (quoted ("It stays in")).getFullPathName())
        << paragraph;
    EXPECT_TRUE (quoted ("such as").isNotEmpty()) << paragraph;
    EXPECT_EQ (withoutDigits (crashed.getFileName()), withoutDigits (quoted ("such as")));
    EXPECT_TRUE (crashed.getChildFile (quoted ("a file named")).existsAsFile()) << paragraph;

    // An empty name would pass for the first menu item, since item() compares only the start of
    // the text.
    ASSERT_TRUE (menuItem.isNotEmpty()) << paragraph;
    choose (menuItem);
    pick (crashed);
    settle();
    EXPECT_EQ (chapter().length(), second);
}

TEST_F (Session, ARestartWithinTheSameSecondDoesNotReuseAClosedSession)
{
    const auto first = session();
    EXPECT_EQ (first, projectsFolder().getChildFile ("Session 2026-11-10 06-00-00.quiloproj"));

    // The take gives the closed session a reason to be kept. Its name goes down to the second, so
    // a launch within that second has to find another.
    record (speech (second));
    launch();
    EXPECT_NE (session(), first);
    EXPECT_TRUE (isClosed (first));
}

TEST_F (Session, WithNoTakesItIsDeletedUnlessARecordingLiesInIt)
{
    for (const int strayTakeLength : { 0, 100 })
    {
        launch();
        const auto folder = session();
        // A take1.wav without samples does not count as a recording and the folder goes; 100
        // samples are enough to keep it.
        writeWav (folder.getChildFile ("take1.wav"), speech (strayTakeLength), second, WavEncoding::pcm24);

        requestQuit();
        EXPECT_TRUE (hasQuit);
        window = nullptr;
        EXPECT_EQ (folder.exists(), strayTakeLength > 0);
        EXPECT_EQ (isClosed (folder), strayTakeLength > 0);
    }
}

TEST_F (Session, OpeningAProjectOverAnEmptiedChapterAsksNothingAndKeepsItsRecordings)
{
    record (speech (second));
    const auto project = saveAs ("Chapter 3");

    // Both ways leave the chapter empty while the take's file stays on disk: undoing the take, and
    // deleting all of its audio.
    for (const auto& emptyIt : std::vector<std::function<void()>> { [this] { press (Action::undo); },
                                                                    [this]
                                                                    {
                                                                        press (Action::selectAll);
                                                                        press (Action::deleteSelection);
                                                                    } })
    {
        launch();
        const auto emptied = session();
        record (speech (second, 2));
        emptyIt();
        ASSERT_EQ (chapter().length(), 0);

        drop (project);
        EXPECT_EQ (title(), "Chapter 3");
        EXPECT_TRUE (isClosed (emptied));
        // Both takes last one second, so equal sizes show that the emptied session's take is all
        // there.
        EXPECT_EQ (emptied.getChildFile ("take1.wav").getSize(), project.getChildFile ("take1.wav").getSize());
    }
}

TEST_F (Session, ATakeThatIsRunningWhenTheWindowGoesIsKept)
{
    const auto folder = session();
    press (Action::record);
    feed (speech (second));
    // Nothing has stopped the take, so it falls to the window's destructor to finish it, save the
    // chapter and mark the folder.
    window = nullptr;

    EXPECT_EQ (savedAudio (folder).getNumSamples(), second);
    EXPECT_TRUE (isClosed (folder));
}

//======================================================================================================================
using Quitting = WindowTest;

TEST_F (Quitting, TheFirstTakeIsFinishedBeforeTheChapterIsJudgedEmpty)
{
    press (Action::record);
    feed (speech (second));
    requestQuit();
    // A request made while the question is showing must not ask it twice.
    requestQuit();

    // An empty chapter quits without a question, so this box shows that the running take was
    // finished and counted first.
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes.front().buttons[boxes.front().fallback], "Cancel");
    EXPECT_TRUE (answer (closingQuestion, "Cancel").startsWith ("Save keeps this chapter"));
    EXPECT_FALSE (hasQuit);
    EXPECT_EQ (chapter().length(), second);
}

TEST_F (Quitting, SaveQuitsOnlyOnceTheProjectIsWrittenAndThenDropsTheSession)
{
    const auto folder = session();
    record (speech (second));

    requestQuit();
    answer (closingQuestion, "Save");
    // An empty file stands for a chooser that was cancelled.
    pick ({});
    EXPECT_FALSE (hasQuit);

    requestQuit();
    answer (closingQuestion, "Save");
    {
        const FullDisk full (1000);
        pick (scratch / "Full");
        settle();
    }
    answer ("Could not save the project");
    EXPECT_FALSE (hasQuit);

    requestQuit();
    answer (closingQuestion, "Save");
    pick (scratch / "Chapter 3");
    settle();
    EXPECT_TRUE (hasQuit);

    window = nullptr;
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (savedAudio (scratch / "Chapter 3.quiloproj").getNumSamples(), second);
}

TEST_F (Quitting, SaveDoesNotQuitWhileAFileThatTheChapterPlaysHasGone)
{
    const auto opened = open (speech (second));
    // The chapter plays this file from where it lies, so a project written without it would lack
    // its audio.
    opened.deleteFile();
    requestQuit();
    answer (closingQuestion, "Save");
    pick (scratch / "Chapter 3");
    settle();

    EXPECT_TRUE (answer ("Could not save the project").contains (opened.getFullPathName()));
    EXPECT_FALSE (hasQuit);
}

TEST_F (Quitting, BackingOutOfEitherQuestionStaysAndTheNextRequestAsksAgain)
{
    record (speech (second));
    (scratch / "Taken.quiloproj").createDirectory();

    requestQuit();
    answer (closingQuestion, "Cancel");

    requestQuit();
    answer (closingQuestion, "Save");
    // The extension is added to the chosen name, which makes it meet the folder created above.
    pick (scratch / "Taken");
    answer ("Replace Taken.quiloproj?", "Cancel");

    requestQuit();
    answer (closingQuestion, "Cancel");
    EXPECT_FALSE (hasQuit);
}

TEST_F (Quitting, CloseWithoutSavingDropsTheSessionAndLeavesTheProjectAsSaved)
{
    const auto folder = session();
    record (speech (second));
    const auto project = saveAs ("Chapter 3");
    record (speech (second, 2));

    requestQuit();
    EXPECT_TRUE (answer (closingQuestion, "Close without saving").contains ("to the project Chapter 3."));
    EXPECT_TRUE (hasQuit);

    window = nullptr;
    EXPECT_FALSE (folder.exists());
    // The second take went with the session, while the project keeps the one second that it was
    // saved with.
    EXPECT_EQ (savedAudio (project).getNumSamples(), second);
}

TEST_F (Quitting, AChapterThatChangedWhileItWasBeingSavedIsAskedAboutAgain)
{
    record (speech (second));
    requestQuit();
    answer (closingQuestion, "Save");
    pick (scratch / "Chapter 3");
    // The save began with the full second, and this edit comes before its end is reported to the
    // window.
    chapter().truncate (1000);
    settle();

    EXPECT_FALSE (hasQuit);
    // The first save gave the chapter its project, so Save asks for no name this time.
    answer (closingQuestion, "Save");
    settle();
    EXPECT_TRUE (hasQuit);
    EXPECT_EQ (savedAudio (scratch / "Chapter 3.quiloproj").getNumSamples(), 1000);
}

TEST_F (Quitting, AnAnswerThatComesAfterTheWindowHasGoneDoesNothing)
{
    record (speech (second));
    requestQuit();
    // The box outlives the window here, so its answer must not reach for the window.
    window = nullptr;

    answer (closingQuestion, "Close without saving");
    EXPECT_FALSE (hasQuit);
}
} // namespace bv::test
