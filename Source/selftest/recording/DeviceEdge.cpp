/*
 * Compares the rate at which the recorder works with the rate at which its device runs, both
 * through the bare decision functions and through a live rig. Each rig test gives the chapter
 * audio before the device starts and gives up if that fails. The checks in deviceEdgeRate share
 * one chapter and recorder, and each begins at the rate the one before it left. Monitoring has a
 * rig of its own, fed a constant level so that a gap or a fade shows.
 */
#include "selftest/Groups.h"

#include "chapter/ChapterRate.h"
#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// Where a 48 kHz interface meets a 44.1 kHz chapter: what is converted there, what is not, and when the edge moves.

namespace bv::selftest
{
namespace
{

/** An empty chapter would take the interface's rate, and then nothing would be converted. */
bool settleTheRate (Report& report, Chapter& chapter, const ScratchFolder& scratch)
{
    return appendTake (report, chapter, scratch / "seed.wav", constant (samplesIn (1.0), 0.1f), WavEncoding::pcm24,
                       Pyramid::built);
}

// Looks at the first and last outputs, which is all of them on the two-output device used here.
// There must be at least one.
float loudestOf (const FakeDevice::Outputs& outputs)
{
    return std::max (peakOf (outputs.front()), peakOf (outputs.back()));
}

void checkTheRateAChapterTakes (Report& report)
{
    // rateTakenBy is given the chapter's rate, whether the chapter has audio, and the file's rate,
    // and answers the chapter's rate from then on.
    constexpr bool empty = false, withAudio = true;
    constexpr double noRate = 0.0;

    report.check (rateTakenBy (44100.0, empty, 48000.0) == 48000.0,
                  "a file opened into an empty chapter sets the rate: 48 kHz in, 48 kHz out");
    report.check (rateTakenBy (44100.0, withAudio, 48000.0) == 44100.0,
                  "a file joining a chapter that already has audio in it converts to the chapter's rate instead");
    report.check (rateTakenBy (48000.0, withAudio, 48000.0) == 48000.0,
                  "a file already at the chapter's rate is left where it is");
    report.check (rateTakenBy (noRate, withAudio, 48000.0) == 48000.0, "a chapter with no rate yet takes the file's");
    report.check (rateTakenBy (44100.0, empty, noRate) == 44100.0,
                  "and a file that does not say what rate it is cannot set one");
}

void checkWorkRate (Report& report, const Recorder& recorder, double expected, const char* pattern)
{
    report.check (isWithin (recorder.workRate(), expected, 1.0), fillIn (pattern, { recorder.workRate() }));
}

// Changes the number alone, under the chapter's lock, and converts no samples. The lock is let go
// on return, before the callers turn to the recorder.
void setRate (Chapter& chapter, double rate)
{
    const std::scoped_lock hold (chapter.lock);
    chapter.rate = rate;
}

void checkTheEdgeFollowsWhileIdle (Report& report, Chapter& chapter, Recorder& recorder)
{
    recorder.followChapterRate();
    checkWorkRate (report, recorder, 44100.0, "and asking again while they agree changes nothing");

    setRate (chapter, 48000.0);
    checkWorkRate (report, recorder, 44100.0,
                   "a 48 kHz file opened into it leaves the edge converting from a rate the chapter no longer has -- "
                   "which is the bug");

    recorder.followChapterRate();
    checkWorkRate (report, recorder, 48000.0, "the timer catches it and the edge follows: {}");
}

// Starts with chapter and edge both at 48000, as the idle check leaves them, and ends with both at
// 44100. The same call is made during and after the take, so only the end of the take can explain
// the different answer.
void checkTheEdgeHoldsDuringATake (Report& report, Chapter& chapter, Recorder& recorder)
{
    recorder.punch (false);
    report.check (recorder.state() == TransportState::recording, "a take starts");

    setRate (chapter, 44100.0);
    recorder.followChapterRate();
    checkWorkRate (report, recorder, 48000.0, "a rate change during a take is ignored until the take ends: {}");

    recorder.abandonTake();
    recorder.followChapterRate();
    checkWorkRate (report, recorder, 44100.0, "and is picked up as soon as it has: {}");
}

void checkTheRuleForFollowing (Report& report)
{
    using enum TransportState;
    constexpr bool deviceOpen = true, noDevice = false;

    // Asks with and without a device, since either case could go wrong on its own. The edge is
    // taken to be at 44100 throughout.
    const auto leavesAlone = [] (double chapterRate, TransportState state)
    {
        return rateActionFor (chapterRate, 44100.0, state, deviceOpen) == RateAction::none
               && rateActionFor (chapterRate, 44100.0, state, noDevice) == RateAction::none;
    };

    report.check (rateActionFor (48000.0, 44100.0, idle, deviceOpen) == RateAction::rebuildEdge,
                  "with a device open and the rates apart, the edge is rebuilt");
    report.check (rateActionFor (48000.0, 44100.0, idle, noDevice) == RateAction::rememberRate,
                  "with no device open there is nothing to rebuild, so the rate is just remembered");
    report.check (leavesAlone (44100.0, idle), "rates that agree are left alone");
    report.check (leavesAlone (44100.5, idle), "as are rates that agree to within a fraction of a hertz");
    report.check (std::ranges::all_of (std::array { playing, preRoll, recording, paused },
                                       [&] (auto state) { return leavesAlone (48000.0, state); }),
                  "and nothing is rebuilt while a take is running, whatever the rates say");
    // 0 is 44100 away from the edge's rate, so the allowance for nearly equal rates cannot cover
    // it; it needs a rule of its own.
    report.check (leavesAlone (0.0, idle), "a rate of nothing is not a rate to follow");
}
} // namespace

void monitoring (Report& report)
{
    // Monitoring adds the input at unity gain to outputs that the device has cleared, and a plain take plays nothing:
    // the outputs carry the input's level, neither lost in a converter nor doubled.
    constexpr float inputLevel = 0.5f, levelTolerance = 0.05f, inaudible = 0.0001f;
    // From 0.45 to 0.55: a lost input at 0 and a doubled one at 1.0 both fall outside.
    const auto isFullLevel = [] (float level) { return isWithin (level, inputLevel, levelTolerance); };

    const ScratchFolder scratch ("bv-monitor");
    RecordingRig rig (scratch.folder,
                      { .rate = interfaceRate, .inputs = 1, .outputs = 2, .blockSize = 256, .leftInOutputs = 0.0f });
    const auto nextBlock = [&] { return rig.device.run (1, { [] (int) { return inputLevel; } }); };

    if (! settleTheRate (report, rig.chapter, scratch))
        return;

    rig.device.start();
    // With equal rates there would be no converter in the way, and the level checks below would
    // prove nothing about one.
    report.require (rig.recorder.workRate() != rig.recorder.deviceRate(), "the test chapter is not being converted");

    const auto whileIdle = loudestOf (nextBlock());
    report.check (whileIdle < inaudible, "nothing is monitored while idle: {}", whileIdle);

    rig.recorder.punch (false);
    const auto first = nextBlock();
    // Two samples out of 256, one early and one late. The block's peak alone would also be right
    // if the level had only just risen to it by the end.
    const auto atTheStart = first.front()[8], nearTheEnd = first.front()[200];
    report.check (isFullLevel (loudestOf (first)),
                  "and the moment a take is rolling it is there, in the first block, at full level: {}",
                  loudestOf (first));
    report.check (isFullLevel (atTheStart) && isFullLevel (nearTheEnd),
                  "all the way across the block, not fading in as a converter's window fills: {} at the start, {} near "
                  "the end",
                  atTheStart, nearTheEnd);

    rig.recorder.abandonTake();
    report.check (loudestOf (nextBlock()) < inaudible, "and it stops when the take does");
}

void deviceEdgeRate (Report& report)
{
    checkTheRateAChapterTakes (report);

    const ScratchFolder scratch ("bv-followrate");
    RecordingRig rig (scratch.folder, { .rate = interfaceRate });

    if (! settleTheRate (report, rig.chapter, scratch))
        return;

    rig.device.start();
    checkWorkRate (report, rig.recorder, 44100.0, "the edge is built at the chapter's rate, not the interface's: {}");
    checkTheEdgeFollowsWhileIdle (report, rig.chapter, rig.recorder);
    checkTheEdgeHoldsDuringATake (report, rig.chapter, rig.recorder);
    checkTheRuleForFollowing (report);

    // Chapter and edge agree at 44100 by now. followChapterRate is not called after this change,
    // so the restart alone has to bring the edge to 48000.
    setRate (rig.chapter, 48000.0);
    rig.recorder.audioDeviceStopped();
    rig.device.start();
    checkWorkRate (report, rig.recorder, 48000.0,
                   "detaching the callback and putting it back rebuilds the edge at the new rate: {}");
}
} // namespace bv::selftest
