/*
 * Checks what becomes of a running take when the device falls silent or announces its end. The
 * rule about silence is tried first by itself, with invented clock values; after that, two rigs
 * record through a fake device. If the device just goes quiet, stopIfDeviceIsQuiet both stops the
 * transport and puts the take in the chapter. If it announces its stop, audioDeviceStopped only
 * ends the recording, and keepCutOffTake has to follow before the chapter grows.
 */
#include "selftest/Groups.h"

#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/ScratchFolder.h"

// An interface that goes away under a take, with or without a word, must not take the reading with it.

namespace bv::selftest
{
namespace
{
void checkTheWatchdogsRule (Report& report)
{
    using enum TransportState;
    // A last callback of 0 stands for none so far. With the clock at one hour, reading that 0 as a
    // real time would look like an hour of silence and fail the second check.
    constexpr std::uint32_t nowMs = 3'600'000, never = 0;

    report.check (! deviceHasGoneQuiet (idle, 1, nowMs),
                  "an idle program with no callbacks is not a fault: nothing is rolling and nothing is being lost");
    report.check (! deviceHasGoneQuiet (recording, never, nowMs),
                  "and a device that has never called yet is not one either -- that is the moment before the first "
                  "block, not a dead interface");
    // This check and the next one fence in the limit: 333 ms must pass and 2000 ms must not, so it
    // can move between them without upsetting either.
    report.check (! deviceHasGoneQuiet (recording, nowMs - 333, nowMs),
                  "a third of a second of nothing is a hitch, not a death. No buffer size anybody uses is close to it");
    report.check (
        deviceHasGoneQuiet (recording, nowMs - 2000, nowMs),
        "two seconds of nothing while recording is tens of thousands of missed blocks, and that is the device "
        "gone");
}

/** Starts a take and leaves it running. */
void record (RecordingRig& rig, int numBlocks, float level)
{
    rig.recorder.punch (false);
    rig.device.run (numBlocks, { [level] (int) { return level; } });
}

void aDeviceThatGoesQuiet (Report& report, const juce::File& folder)
{
    RecordingRig rig (folder, { .outputs = 1 });
    auto& recorder = rig.recorder;
    const auto quietForMs = [&] (std::uint32_t nowMs) { return msSinceCallback (recorder.lastCallbackMs(), nowMs); };

    record (rig, 200, 0.2f);
    // Read after the blocks have run, so that the last callback cannot lie later than this time.
    const auto nowMs = juce::Time::getMillisecondCounter();
    report.check (recorder.state() == TransportState::recording, "a take is running");
    report.check (quietForMs (nowMs) < watchdogMs, "and the device has just called, so nothing is suspected");

    // Handing in a time twice the limit ahead stands in for the silence, so the test doesn't have
    // to wait.
    const auto laterMs = nowMs + 2 * watchdogMs;
    recorder.stopIfDeviceIsQuiet (laterMs);
    report.check (recorder.isIdle(), "the transport stops claiming to be recording something that is not arriving");
    report.check (rig.chapter.length() > 0,
                  "and the take is in the chapter rather than thrown away: {} frames of what did arrive",
                  rig.chapter.length());
    // Asked with the same late time that caused the stop. Had the clock not been reset, the answer
    // would be at least twice watchdogMs.
    report.check (quietForMs (laterMs) == 0,
                  "the clock is reset, so one dead device is reported once rather than twenty times a second");
}

void aDeviceThatSaysItIsGoing (Report& report, const juce::File& folder)
{
    RecordingRig rig (folder, { .outputs = 1 });
    record (rig, 100, 0.15f);

    // The chapter must still be empty after this call. The test makes both calls from one thread,
    // so what it pins down is which of the two adds the take.
    rig.recorder.audioDeviceStopped();
    report.check (rig.recorder.isIdle(), "a device that announces itself going also stops the take");
    report.check (rig.chapter.length() == 0,
                  "and cannot put it in the chapter itself, because it is not on a thread that may");

    rig.recorder.keepCutOffTake();
    const auto length = rig.chapter.length();
    report.check (
        length > 0,
        "so the window does it a moment later, and the reading is in the chapter rather than an orphan wav in "
        "the session folder: {} frames",
        length);

    // The first call has to use up the pending take, or this one would lengthen the chapter.
    rig.recorder.keepCutOffTake();
    report.check (rig.chapter.length() == length, "and asking twice does not put it in twice");
}
} // namespace

void stoppedDevice (Report& report)
{
    checkTheWatchdogsRule (report);

    const ScratchFolder scratch ("bv-quiet");
    aDeviceThatGoesQuiet (report, scratch.folder);
    aDeviceThatSaysItIsGoing (report, scratch.folder);
}
} // namespace bv::selftest
