/*
 * Runs one rig through a recording, a look at the saved wav and a playback, to prove that a
 * chapter and an interface with different rates each keep their own. The steps share the rig and
 * lean on each other: the chapter gets a second of audio before the device starts, the wav is read
 * after the take is finished, and playback listens to that take.
 */
#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// A 44.1 kHz chapter on a 48 kHz interface: each keeps its own rate, and every position is in the chapter's samples.

namespace bv::selftest
{
namespace
{

void recording (Report& report, RecordingRig& rig)
{
    // At 512 samples a block this is 143872 device samples, 2.997 s at 48 kHz, which should become
    // about 132182 frames at 44.1. The 0.1 s tolerance, 4410 frames, absorbs the shortfall but not
    // the 11700 that a missing conversion would add.
    constexpr int blocksInThreeSeconds = 281;

    rig.recorder.punch (false);
    report.check (rig.recorder.state() == TransportState::recording,
                  "a take starts, where it used to be refused outright");

    rig.device.run (blocksInThreeSeconds, { [] (int i) { return 0.2 * sineAt (220.0, i / interfaceRate); } });
    rig.recorder.finishTake();

    const auto added = rig.chapter.length() - oneSecond;
    report.check (std::abs (added - 3 * oneSecond) < samplesIn (0.1),
                  "and three seconds of reading is three seconds of chapter, at 44.1: {} frames, where 132300 is three "
                  "seconds and 144000 would be the conversion missing",
                  added);
    report.check (isWithin (rig.chapter.rate, fixtureRate, 1.0), "the chapter is still at its own rate afterwards: {}",
                  rig.chapter.rate);
}

void theTakeOnDisk (Report& report, const juce::File& take)
{
    if (! report.check (take.existsAsFile(), "the take is on disk"))
        return;

    const auto reader = openAudioFile (take);
    // A file that cannot be opened counts as rate 0, so the check below fails instead of a null
    // reader being used.
    const auto rate = reader != nullptr ? reader->sampleRate : 0.0;
    report.check (isWithin (rate, fixtureRate, 1.0), "and the wav says 44100, not 48000: {}", rate);
}

void playing (Report& report, RecordingRig& rig)
{
    rig.recorder.setCursor (oneSecond);
    rig.recorder.play();
    report.check (rig.recorder.state() == TransportState::playing, "playback starts");

    rig.device.run (20);
    const auto moved = rig.recorder.playhead() - oneSecond;
    // Twenty blocks are 10240 device samples, and 10240 * 44100 / 48000 is 9408. The upper bound
    // sits below 10240 so that unconverted counting fails.
    report.check (moved > 8000 && moved < 10100,
                  "and the playhead moves at the chapter's rate rather than the interface's: {} after 213 ms, where "
                  "9400 is right and 10240 would be the device's samples counted as the chapter's",
                  moved);
    rig.recorder.stop();
}
} // namespace

void anInterfaceAtAnotherRate (Report& report)
{
    const ScratchFolder scratch ("bv-rates");
    RecordingRig rig (scratch.folder, { .rate = interfaceRate });
    appendTake (report, rig.chapter, scratch / "earlier take.wav", constant (oneSecond, 0.1f), WavEncoding::pcm24,
                Pyramid::built);
    report.check (rig.chapter.length() == oneSecond, "a second of chapter already at 44.1: {}", rig.chapter.length());

    rig.device.start();
    report.check (isWithin (rig.recorder.workRate(), fixtureRate, 1.0),
                  "the program works at the chapter's rate, not the interface's: {}", rig.recorder.workRate());
    report.check (isWithin (rig.recorder.deviceRate(), interfaceRate, 1.0),
                  "while the interface goes on running at its own: {}", rig.recorder.deviceRate());

    recording (report, rig);
    theTakeOnDisk (report, scratch / "take1.wav");
    playing (report, rig);
}
} // namespace bv::selftest
