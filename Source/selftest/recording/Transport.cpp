/*
 * Drives a recorder through a fake mono device to check where playing starts and stops, and where
 * the cursor ends up after each take. Nothing moves unless a test runs blocks, so each one sets
 * the cursor or selection, presses space or punches, runs the device and then reads the recorder
 * and the chapter. The playing checks share one rig, and the second has to clear the selection
 * left by the first. The roll-in checks also build on each other: each attempt starts from the
 * cursor position that the previous one left.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/ScratchFolder.h"

// The two things that a narrator does all day: listen to a line again, and read it again.

namespace bv::selftest
{
namespace
{
constexpr FakeDevice::Shape monoDevice { .inputs = 1, .outputs = 1, .blockSize = 512 };
constexpr bool plain = false, rollIn = true;

float testTone (int sample)
{
    return static_cast<float> (0.2 * sineAt (180.0, sample / fixtureRate));
}

void recordTake (RecordingRig& rig, bool withRollIn, int numBlocks)
{
    // The order is fixed: punch starts the transport, the blocks bring the audio, and finishTake
    // ends the take so that the chapter can be measured. With a roll-in, part of numBlocks goes by
    // before the punch point is reached.
    rig.recorder.punch (withRollIn);
    rig.device.run (numBlocks, { testTone });
    rig.recorder.finishTake();
}

bool isPlaying (const Recorder& recorder)
{
    return recorder.state() == TransportState::playing;
}

/** Answers the length of the blocks that it took. The limit keeps a transport that never stops from hanging the run. */
int64 runUntilItStops (RecordingRig& rig, int64 limit)
{
    int64 length = 0;

    // The state is asked before each block, so the answer is a multiple of 512 and can overshoot
    // the true end by part of a block. A block that would pass the limit is not run; the transport
    // then still reads as playing, and the caller's next check fails.
    for (; isPlaying (rig.recorder) && length + monoDevice.blockSize <= limit; length += monoDevice.blockSize)
        rig.device.run (1, { testTone });

    return length;
}

void playingASelection (Report& report, RecordingRig& rig)
{
    auto& recorder = rig.recorder;
    // From a quarter to a half of the chapter, so that neither end of the line can be mistaken for
    // an end of the chapter.
    const SampleRange line { rig.chapter.length() / 4, rig.chapter.length() / 2 };

    // Selecting takes the cursor to the start, so it is moved afterwards.
    recorder.setSelection (line.start, line.end);
    // Placed at the far end of the line, where a start from the cursor would differ visibly from a
    // start at the selection.
    recorder.setCursor (line.end);
    recorder.spaceKey();
    report.check (isPlaying (recorder), "space starts it");
    report.check (
        recorder.cursor() == line.start && recorder.playhead() == line.start,
        "from the start of the selection, not from the cursor the drag left behind: {}, selection begins at {}",
        recorder.cursor(), line.start);

    // The limit exceeds the selection's length by line.start and a further second, so playing that
    // ends at the selection never meets it.
    const auto heard = runUntilItStops (rig, line.end + oneSecond);
    report.check (
        ! isPlaying (recorder),
        "and it stops on its own, at the end of the selection rather than carrying on to the end of the chapter");
    // Allows one block too few and eight too many, 4096 being 8 * 512.
    report.check (heard >= line.length() - 512 && heard <= line.length() + 4096,
                  "within a block or two of the selection's end: played {} frames for a selection of {}", heard,
                  line.length());
    report.check (recorder.hasSelection() && recorder.selection() == line,
                  "the selection is still there afterwards, so the next press plays it again");
    report.check (recorder.cursor() == line.start,
                  "and the cursor is back at its start rather than at the end of what was heard: {}",
                  recorder.cursor());
}

void playingTheLastSecond (Report& report, RecordingRig& rig)
{
    // The selection from the previous check is still set, and space would play that instead of
    // starting at the cursor.
    rig.recorder.clearSelection();
    rig.recorder.setCursor (rig.chapter.length() - oneSecond);
    rig.recorder.spaceKey();
    report.check (isPlaying (rig.recorder), "with no selection space plays from the cursor");

    const auto heard = runUntilItStops (rig, 3 * oneSecond);
    report.check (! isPlaying (rig.recorder), "and stops at the end of the chapter, as it always did");
    // A second at 44.1 kHz is a little over 86 blocks of 512. Asking for 85, or 43520 frames,
    // leaves room for a block's difference.
    report.check (heard >= 85 * monoDevice.blockSize,
                  "having played the second that was left rather than stopping at once: {} frames", heard);
}

void rollingInAgainAndAgain (Report& report, RecordingRig& rig, int64 punchPoint, int blocksEach)
{
    const auto& recorder = rig.recorder;

    recordTake (rig, rollIn, blocksEach);
    // Measured after the first roll-in take, because that take may already have changed the
    // length. The later attempts must match this figure, not the length before it.
    const auto length = rig.chapter.length();
    report.check (recorder.cursor() == punchPoint,
                  "after a roll-in take the cursor is back at the punch point, not at the end of the new audio: {}, "
                  "punched at {}",
                  recorder.cursor(), punchPoint);
    report.check (
        length > punchPoint + oneSecond,
        "and a real take went in -- more than a second of it past the punch point, so what follows is about a "
        "take and not about a rounding error: {} frames of it",
        length - punchPoint);

    // The cursor is deliberately not set again before this take: it starts wherever the last one
    // left it.
    recordTake (rig, rollIn, blocksEach);
    report.check (
        recorder.cursor() == punchPoint,
        "a second attempt needs no repositioning -- roll in again and the cursor is still where the line starts");
    report.check (rig.chapter.length() == length,
                  "and it replaced the first attempt rather than stacking on top of it: {} frames, was {}",
                  rig.chapter.length(), length);

    // Equal lengths can be demanded because each attempt runs the same number of blocks from the
    // same punch point with the same roll-in.
    recordTake (rig, rollIn, blocksEach);
    report.check (recorder.cursor() == punchPoint && rig.chapter.length() == length,
                  "and a third, and a fourth, for as long as the line takes");
}
} // namespace

void spaceOverASelection (Report& report)
{
    const ScratchFolder scratch ("bv-selplay");
    RecordingRig rig (scratch.folder, monoDevice);

    // 344 blocks of 512 are 176128 frames, just under four seconds.
    recordTake (rig, plain, 344);
    report.check (rig.chapter.length() > 2 * oneSecond, "a take to audition: {} frames", rig.chapter.length());
    playingASelection (report, rig);
    playingTheLastSecond (report, rig);
}

void goingAgain (Report& report)
{
    // 258 * 512 = 132096 frames is 2.995 seconds at 44.1 kHz, and 43 * 512 = 22016 is 0.499.
    constexpr int threeSecondsOfBlocks = 258, halfASecondOfBlocks = 43;

    const ScratchFolder scratch ("bv-retake");
    RecordingRig rig (scratch.folder, monoDevice);
    // One second of roll-in out of three seconds of blocks leaves about two for the take, enough
    // for the check that more than one second went in past the punch point.
    rig.recorder.preRollSeconds = 1;

    recordTake (rig, plain, threeSecondsOfBlocks);
    report.check (rig.chapter.length() > 0, "a take lands in the chapter: {} frames", rig.chapter.length());

    const auto punchPoint = rig.chapter.length() / 3;
    rig.recorder.setCursor (punchPoint);
    rollingInAgainAndAgain (report, rig, punchPoint, threeSecondsOfBlocks);

    const auto length = rig.chapter.length();
    // No take is running now, so this second stop must find nothing to add and nothing to cut.
    rig.recorder.finishTake();
    report.check (rig.chapter.length() == length,
                  "stopping again changes nothing: the material after the cursor goes when the NEXT roll-in asks for "
                  "it, not when a take ends");

    rig.recorder.setCursor (punchPoint);
    recordTake (rig, plain, halfASecondOfBlocks);
    report.check (rig.recorder.cursor() > punchPoint,
                  "an insert still leaves the cursor at the END of what it put in: R is the fixing tool, everything "
                  "after moves along, and the start of the patch is a place you have finished with");
}
} // namespace bv::selftest
