/*
 * Drives the recorder through whole takes on a fake interface and checks what the chapter then
 * holds. Microphone audio is coded from 1,000,000 and the chapter's from 0, so a string such as
 * "0+50000 1000000+5000" shows what was cut, what was recorded and whether a sample is missing at
 * a join. A roll-in's cut is in the chapter before its audio is. While a take runs, a note in the
 * session folder says where it belongs; the crash tests read that note and the unfinished file as
 * recovery would.
 */
#include "Studio.h"
#include "project/ChapterFile.h"
#include "project/InterruptedTake.h"
#include "recorder/TakeWriter.h"
#include "support/FullDisk.h"

namespace bv::test
{
namespace
{
constexpr int chapterLength = 100'000;
constexpr int wavHeaderBytes = 104;
constexpr int bytesPerSample = 3;

std::string run (int64 first, int64 length)
{
    return std::to_string (first) + "+" + std::to_string (length);
}

/** Punches in and lets the pre-roll pass, up to the block in which it runs out. */
void rollIn (Studio& studio, int blockSize = 512)
{
    studio.recorder.punch (true);
    // With 512 this is 44099 / 512 = 86 blocks, or 44,032 samples, so the next block is the one in
    // which the pre-roll's 44,100 run out. Taking off 1 matters where the block size divides the
    // pre-roll: with 441 it leaves one whole block to come. The take begins with that next block's
    // first sample, so what is spoken after this call is kept whole.
    studio.listen ((44100 - 1) / blockSize * blockSize);
}

class TakeAtBlockSize : public testing::TestWithParam<int>
{
protected:
    /** The chapter holds these runs, plays them in both ears, and is as it was after one undo. */
    void expectKept (const std::string& runs, int64 cursor)
    {
        recorder.finishTake();
        EXPECT_EQ (studio.chapterRuns(), runs);
        EXPECT_EQ (recorder.cursor(), cursor);
        EXPECT_FALSE (recorder.hasSelection());

        recorder.setCursor (0);
        recorder.play();
        Audio inBothEars (2, static_cast<int> (studio.chapter.length()) + 10);
        // The ten extra samples reach past the end, where playback must be as silent as what is
        // read. Position codes would not do for this comparison, since the fades at the joins
        // change them.
        studio.chapter.read (inBothEars, 0, inBothEars.getNumSamples(), 0);
        EXPECT_EQ (largestDifference (studio.listen (inBothEars.getNumSamples()), inBothEars), 0.0f);
        EXPECT_TRUE (recorder.isIdle());

        studio.chapter.undo();
        EXPECT_EQ (studio.chapterRuns(), "0+100000");
    }

    Studio studio { chapterLength, GetParam() };
    Recorder& recorder = studio.recorder;
};
} // namespace

TEST_P (TakeAtBlockSize, AnInsertIsSampleExact)
{
    recorder.setCursor (30'001);
    recorder.punch (false);
    studio.speak (150'000);
    EXPECT_EQ (recorder.playhead(), 180'001);
    EXPECT_EQ (recorder.livePeaks()->total, 150'000);
    // The cursor ends up behind the take, at 30,001 + 150,000, and the rest of the chapter follows
    // from there.
    expectKept ("0+30001 1000000+150000 30001+69999", 180'001);
}

TEST_P (TakeAtBlockSize, AReplacementIsSampleExact)
{
    // The ends are given in reverse and must still mean 30,001 to 70,003. The 40,002 samples
    // between them give way to 20,000, so the cursor lands at 50,001.
    recorder.setSelection (70'003, 30'001);
    recorder.punch (false);
    studio.speak (20'000);
    expectKept ("0+30001 1000000+20000 70003+29997", 50'001);
}

TEST_P (TakeAtBlockSize, ARollInIsSampleExact)
{
    // Speed and preview are on to show that the pre-roll ignores both: its codes come out
    // unprocessed and one by one, from 60,001 - 44,100 = 15,901.
    recorder.setSpeed (3.0);
    recorder.preview.switchOn();
    recorder.setCursor (60'001);
    recorder.punch (true);

    const auto wholeBlocks = (44100 - 1) / GetParam() * GetParam();
    EXPECT_EQ (runsOf (studio.listen (wholeBlocks)), run (60'001 - 44100, wholeBlocks));
    EXPECT_EQ (recorder.state(), TransportState::preRoll);

    studio.speak (20'000);
    recorder.setSpeed (1.0);
    recorder.preview.switchOff();
    // Unlike an insert, a roll-in without a selection takes away what follows the cursor, and
    // leaves the cursor where the take begins.
    expectKept ("0+60001 1000000+20000", 60'001);
}

INSTANTIATE_TEST_SUITE_P (Taking, TakeAtBlockSize, testing::Values (32, 100, 441, 512, 2048));

TEST (Taking, RecordDuringATakeKeepsItAndCutsNothing)
{
    Studio studio (chapterLength);
    studio.recorder.setCursor (50'000);

    for (int take = 0; take < 2; ++take)
    {
        studio.recorder.punch (false);
        studio.speak (5000);
    }

    studio.recorder.stop();
    // The microphone's codes carry on from one speak to the next, so two takes that join without
    // loss read as one run of 10,000. The chapter from 50,000 on is still there.
    EXPECT_EQ (studio.chapterRuns(), "0+50000 1000000+10000 50000+50000");
}

TEST (Taking, RollingInAgainReplacesTheAttemptAndNothingBeyondASelection)
{
    struct Case
    {
        SampleRange selection;
        int firstAttempt;
        std::string runs;
    };

    // After an attempt of 5000 samples the codes stand at 1,005,000, so a run that starts there
    // shows that the first attempt is gone. With a selection only 50,000 to 60,000 is cut and the
    // rest stays; with an empty one the cut runs to the chapter's end.
    for (const auto& c : { Case { { 50'000, 60'000 }, 0, "0+50000 1000000+3000 60000+40000" },
                           Case { { 50'000, 60'000 }, 5000, "0+50000 1005000+3000 60000+40000" },
                           Case { { 50'000, 50'000 }, 5000, "0+50000 1005000+3000" } })
    {
        Studio studio (chapterLength);
        studio.recorder.setSelection (c.selection.start, c.selection.end);
        rollIn (studio);
        studio.speak (c.firstAttempt);
        rollIn (studio);
        studio.speak (3000);
        studio.recorder.finishTake();
        EXPECT_EQ (studio.chapterRuns(), c.runs);
    }
}

TEST (Taking, ARollInAbandonedOrEndedInItsPreRollLeavesOnlyItsCut)
{
    struct Case
    {
        std::function<void (Studio&)> end;
        int filesLeft; ///< A pre-roll ended before any audio leaves its empty take.
    };

    for (const auto& c : { Case { [] (Studio& studio)
                                  {
                                      rollIn (studio);
                                      studio.speak (5000);
                                      studio.recorder.abandonTake();
                                  },
                                  0 },
                           Case { [] (Studio& studio)
                                  {
                                      studio.recorder.punch (true);
                                      // 10,000 samples lie well inside the pre-roll's 44,100, so
                                      // no audio has reached the take yet.
                                      studio.listen (10'000);
                                      studio.recorder.finishTake();
                                  },
                                  1 } })
    {
        Studio studio (chapterLength);
        studio.recorder.setCursor (50'000);
        c.end (studio);

        EXPECT_EQ (studio.chapterRuns(), "0+50000");
        EXPECT_TRUE (studio.recorder.isIdle());
        EXPECT_EQ (studio.recorder.playhead(), 50'000);
        EXPECT_EQ (studio.recorder.takesFolder.getNumberOfChildFiles (juce::File::findFiles), c.filesLeft);
        EXPECT_FALSE (studio.hasNote());
        EXPECT_FALSE (studio.chapter.gestureOpen);

        studio.chapter.undo();
        EXPECT_EQ (studio.chapterRuns(), "0+100000");
    }
}

TEST (Taking, ATakeCutOffByTheDeviceIsKeptWhateverComesFirst)
{
    const std::vector<std::function<void (Recorder&)>> commands { [] (Recorder&) {},
                                                                  [] (Recorder& recorder) { recorder.punch (false); },
                                                                  &Recorder::finishTake, &Recorder::abandonTake,
                                                                  &Recorder::play };

    for (const auto& command : commands)
    {
        Studio studio (chapterLength);
        studio.recorder.setCursor (50'000);
        rollIn (studio);
        studio.speak (5000);
        studio.openDevice (256, 48000.0);
        // Reopening the device has ended the take but not put it in the chapter: only the
        // roll-in's cut shows. The audio waits for keepCutOffTake.
        EXPECT_EQ (studio.chapterRuns(), "0+50000");

        command (studio.recorder);
        const auto stateAfterCommand = studio.recorder.state();
        // The take is handed over once, and the second call finds nothing. Neither call may
        // disturb what the command began, such as a new take or playback, and even abandonTake
        // must not have discarded the earlier audio.
        EXPECT_TRUE (studio.recorder.keepCutOffTake());
        EXPECT_FALSE (studio.recorder.keepCutOffTake());
        EXPECT_EQ (studio.recorder.state(), stateAfterCommand);
        EXPECT_EQ (studio.chapterRuns(), "0+50000 1000000+5000");

        studio.chapter.undo();
        EXPECT_EQ (studio.chapterRuns(), "0+100000");
    }
}

TEST (Taking, ADeviceThatStopsInThePreRollLeavesNoGestureOpen)
{
    Studio studio (chapterLength);
    studio.recorder.setCursor (50'000);
    rollIn (studio);
    studio.hardware.announceStop();

    // Nothing was recorded, so there is nothing to keep, but the gesture opened for the roll-in
    // must still end up closed.
    EXPECT_FALSE (studio.recorder.keepCutOffTake());
    EXPECT_FALSE (studio.chapter.gestureOpen);
    EXPECT_FALSE (studio.hasNote());
    EXPECT_EQ (studio.recorder.livePeaks(), nullptr);
}

TEST (Taking, TheWatchdogAlsoEndsATakeStartedOnADeviceThatIsStillDead)
{
    Studio studio;
    auto& recorder = studio.recorder;
    recorder.punch (false);
    studio.speak (5000);

    // The answer is the state that was ended, or idle when nothing was. The limit is inclusive: at
    // watchdogMs - 1 the take goes on, at watchdogMs it ends and is kept.
    EXPECT_EQ (recorder.stopIfDeviceIsQuiet (recorder.lastCallbackMs() + watchdogMs - 1), TransportState::idle);
    EXPECT_EQ (recorder.stopIfDeviceIsQuiet (recorder.lastCallbackMs() + watchdogMs), TransportState::recording);
    EXPECT_EQ (studio.chapterRuns(), "1000000+5000");

    recorder.punch (false);
    // No block has arrived since the punch, so the limit is counted from the present, which is no
    // earlier than the punch.
    EXPECT_EQ (recorder.stopIfDeviceIsQuiet (juce::Time::getMillisecondCounter() + watchdogMs),
               TransportState::recording);
    EXPECT_TRUE (recorder.isIdle());
}

TEST (Taking, AFileThatRefusesAudioKeepsWhatReachedItAndEndsTheTakeAtTheNextLook)
{
    struct Case
    {
        int samplesThatFit;
        std::string runs;
    };

    // Either the narrator keeps the take, or a look between blocks, as the owner's timer takes one, ends it.
    for (const bool narratorKeeps : { true, false })
    {
        // Where nothing fits, the ten selected samples stay; otherwise 10 to 20 is replaced by
        // what reached the file.
        for (const auto& c : { Case { 0, "0+100000" }, Case { 1000, "0+10 1000000+1000 20+99980" },
                               Case { 49'000, "0+10 1000000+49000 20+99980" } })
        {
            SCOPED_TRACE (std::to_string (c.samplesThatFit) + (narratorKeeps ? " fit, kept" : " fit, looked"));
            Studio studio (chapterLength);
            auto& recorder = studio.recorder;
            std::pair<int64, int64> keptAndLost;
            recorder.onShortTake = [&] (int64 kept, int64 lost, double) { keptAndLost = { kept, lost }; };
            recorder.onDropouts = [] (auto...) { ADD_FAILURE() << "A full disk is not a dropout."; };
            recorder.setSelection (10, 20);
            recorder.punch (false);

            {
                // One byte more than the samples need, so that the limit falls inside the next
                // sample: for 1000 it is 104 + 3000 + 1 = 3105 bytes, and the 1001st would need
                // 3107.
                const FullDisk disk (wavHeaderBytes + bytesPerSample * c.samplesThatFit + 1);

                if (narratorKeeps)
                {
                    studio.speak (50'000);
                    recorder.finishTake();
                }
                else
                {
                    auto trouble = Recorder::DiskTrouble::none;

                    while (trouble == Recorder::DiskTrouble::none && studio.spoken < 100 * 44100)
                    {
                        studio.speak (512);
                        trouble = recorder.finishTakeIfDiskFails (false);
                    }

                    EXPECT_EQ (trouble, Recorder::DiskTrouble::fileRefused);
                    EXPECT_LT (studio.spoken - c.samplesThatFit, 44100);
                }
            }

            EXPECT_TRUE (recorder.isIdle());
            EXPECT_EQ (studio.chapterRuns(), c.runs);
            EXPECT_EQ (keptAndLost, (std::pair<int64, int64> { c.samplesThatFit, studio.spoken - c.samplesThatFit }));
            EXPECT_FALSE (studio.hasNote());
        }
    }
}

TEST (Taking, ARefusedTakeSaysWhyAndDisturbsNothing)
{
    Studio studio (chapterLength);
    auto& recorder = studio.recorder;
    const auto folder = recorder.takesFolder.getFullPathName();
    juce::StringArray errors;
    recorder.onError = [&] (const juce::String& message) { errors.add (message); };
    recorder.play();

    {
        const FullDisk disk (wavHeaderBytes / 2);
        recorder.punch (true);
    }

    recorder.freeBytesOn = [] (const juce::File&) { return bytesToStartTake - 1; };
    recorder.punch (true);

    studio.openDevice (512, 44100.0, 0);
    // freeBytesOn still reports too little here, yet the error is about the input: that is checked
    // before the space.
    recorder.punch (true);

    ASSERT_EQ (errors.size(), 3);
    EXPECT_EQ (errors[0], "The take could not be started: nothing can be written to " + folder
                              + ". Check the disk is there and is not read-only.");
    EXPECT_EQ (errors[1], "The disk is nearly full -- there is less than 100 MB left where takes are kept (" + folder
                              + "). Free some space, then try again.");
    EXPECT_EQ (errors[2], "There is no input to record from. Choose your interface or microphone as the Input under "
                          "Settings, then try again.");
    EXPECT_EQ (recorder.takesFolder.getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (runsOf (studio.listen (chapterLength)), "0+100000");
}

TEST (Taking, ATakeIsKeptWhileThereIsStillRoomToCloseIt)
{
    Studio studio;
    studio.recorder.punch (false);
    studio.speak (5000);

    for (const auto freeBytes : { bytesToContinueTake, bytesToContinueTake - 1 })
    {
        studio.recorder.freeBytesOn = [=] (const juce::File&) { return freeBytes; };
        // Free space counts only when the argument is true. Exactly bytesToContinueTake is still
        // enough; one byte less ends the take and keeps it.
        EXPECT_EQ (studio.recorder.finishTakeIfDiskFails (false), Recorder::DiskTrouble::none);
        EXPECT_EQ (studio.recorder.finishTakeIfDiskFails (true),
                   freeBytes < bytesToContinueTake ? Recorder::DiskTrouble::nearlyFull : Recorder::DiskTrouble::none);
    }

    EXPECT_EQ (studio.chapterRuns(), "1000000+5000");
}

TEST (Taking, BlocksThatDoNotFitAreDroppedWholeAndReportedOnce)
{
    constexpr auto tooLong = TakeWriter::queueSamples + 1;
    Studio studio (chapterLength, tooLong);
    std::vector<std::tuple<int64, double, int64, int>> reports;
    studio.recorder.onDropouts = [&] (auto... report) { reports.emplace_back (report...); };
    studio.recorder.setCursor (chapterLength);
    studio.recorder.punch (false);

    for (const auto block : { 700, tooLong, tooLong, 300, tooLong })
        studio.speak (block);

    studio.recorder.finishTake();
    studio.recorder.finishTake();

    // The second, third and fifth blocks are one sample longer than the queue and are lost, 3 *
    // tooLong samples in all. The second and third are neighbours and count as one gap, which
    // starts 700 samples into the take, so there are 2 gaps. The second finishTake reports nothing
    // more.
    EXPECT_EQ (reports, (decltype (reports) { { 3 * tooLong, 44100.0, chapterLength + 700, 2 } }));
    EXPECT_EQ (studio.chapterRuns(), "0+100000 1000000+700 " + run (Studio::micCode + 700 + 2 * tooLong, 300));
}

TEST (Taking, ATakeCutOffByACrashIsNotMistakenForOneOfTheOpenedProject)
{
    Studio studio;
    const auto session = studio.recorder.takesFolder;
    const auto projectTake = studio.scratch / "Book.quiloproj/take1.wav";
    juce::String title, error;

    appendAudio (studio.chapter, projectTake, coded (0, 1000));
    ASSERT_TRUE (saveChapter (studio.chapter, session, title, error));
    studio.recorder.punch (false);
    studio.speak (6 * 44100);

    Chapter recovered;
    ASSERT_TRUE (loadChapter (recovered, session, title, error)) << error;
    EXPECT_EQ (recovered.takeFiles()[0], projectTake);
    EXPECT_TRUE (projectfiles::restoreInterruptedTake (recovered, projectfiles::interruptedTake (session)));
}

TEST (Taking, ACrashAtAnyMomentFindsTheTake)
{
    Studio studio (chapterLength);
    studio.recorder.takesFolder.createDirectory();
    studio.sessionFile ("take1.wav").create();
    studio.recorder.setSelection (10, 20);
    studio.recorder.punch (false);

    // Before the header is first brought up to date, and after: all but what the writer still holds is found.
    for (const auto seconds : { 2, 6 })
    {
        studio.speak (seconds * 44100 - static_cast<int> (studio.spoken));
        const auto note = projectfiles::interruptedTake (studio.recorder.takesFolder);
        EXPECT_EQ (note.take, studio.sessionFile ("take1(2).wav"));
        EXPECT_EQ ((SampleRange { note.at, note.to }), (SampleRange { 10, 20 }));
        // At most a second may be missing: at least 44,100 samples are found of 88,200, then
        // 220,500 of 264,600.
        EXPECT_GE (readAudio (note.take).getNumSamples(), (seconds - 1) * 44100) << seconds;
    }

    auto noteOutlastedTheOwnersSave = false;
    studio.recorder.onTakeKept = [&] (juce::File)
    {
        // The note is still there while the owner is told of the kept take, and goes only
        // afterwards, so a crash during the owner's save can still be recovered from.
        noteOutlastedTheOwnersSave = studio.hasNote();
        return true;
    };
    studio.recorder.finishTake();
    EXPECT_TRUE (noteOutlastedTheOwnersSave);
    EXPECT_FALSE (studio.hasNote());
}

TEST (Taking, ARecorderDestroyedInMidTakeLeavesItWholeForRecovery)
{
    const ScratchFolder session;

    {
        Studio studio;
        studio.recorder.takesFolder = session.folder;
        studio.recorder.punch (false);
        // Goes to the hardware without catchUpWithDisk, so samples not yet written by then must
        // reach the file as the recorder is destroyed.
        studio.hardware.run (coded (0, 5000));
    }

    EXPECT_EQ (runsOf (readAudio (projectfiles::interruptedTake (session.folder).take)), "0+5000");
}
} // namespace bv::test
