/*
 * Checks that a take which cannot be recorded is refused with a message and leaves the transport
 * idle. The limits on free space are tried as plain functions. The other cases press record on a
 * real recorder, once with a device that has no inputs and once with a session folder that cannot
 * be made. The first of these then switches to a working device, to show that a refusal does not
 * block the next take.
 */
#include "platform/FileReplacement.h"
#include "project/FolderLayout.h"
#include "selftest/review/Review.h"

// A take that cannot be recorded is refused out loud, before anything has been cut or written.

namespace bv::selftest
{
namespace
{
/** Whether a rule about free bytes says no to every figure from 1 up to the limit, and to no other. */
bool needsMegabytes (bool (*hasRoom) (std::int64_t), std::int64_t megabytes)
{
    constexpr std::int64_t unknown = 0;
    const auto limit = megabytes * 1024 * 1024;
    // Three figures stand for the refused range: a single byte, half the limit and one byte below
    // it. For 100 megabytes the limit is 104857600 bytes, which must itself be accepted, as must
    // 0, meaning that the free space is not known.
    return hasRoom (unknown) && ! hasRoom (1) && ! hasRoom (limit / 2) && ! hasRoom (limit - 1) && hasRoom (limit);
}

void roomOnTheDisk (Report& report)
{
    report.check (needsMegabytes (hasRoomToStartTake, 100),
                  "a take needs room to start; a volume that will not say how much it has is not refused");
    report.check (needsMegabytes (hasRoomToContinueTake, 30),
                  "and a take in progress is stopped while there is still room to close it");
}

/** Presses Record or Punch and roll, and answers what the recorder complained of. */
juce::String punch (Recorder& recorder, bool rollIn)
{
    juce::String complaint;
    // The handler refers to a local variable, so it has to be removed before this function
    // returns; a later error would otherwise write to a string that no longer exists.
    recorder.onError = [&] (const juce::String& message) { complaint = message; };
    recorder.punch (rollIn);
    recorder.onError = nullptr;
    return complaint;
}

bool isRefused (Recorder& recorder, bool rollIn)
{
    // Both halves count: a message with the transport still rolling is no refusal, and neither is
    // a silent stop. The press has to come first, since isIdle is about its result.
    return punch (recorder, rollIn).isNotEmpty() && recorder.isIdle();
}

void noInput (Report& report, const juce::File& folder)
{
    constexpr int earlierLength = samplesIn (2.0);
    const auto note = folder.getChildFile (projectfiles::recordingNoteName);

    RecordingRig rig (folder);
    auto& [chapter, recorder, device] = rig;
    appendTake (report, chapter, writeToneWav (report, folder.getChildFile ("earlier.wav"), 2.0));

    FakeDevice (recorder, { .inputs = 0 }).start();
    // Halfway through the two seconds, so that a second of audio follows the cursor. With the
    // cursor at the end there would be no tail to lose, and the length check would prove nothing.
    recorder.setCursor (earlierLength / 2);
    report.check (isRefused (recorder, true), "no input on the device: the take is refused and says why, where it used "
                                              "to show RECORDING over nothing");
    report.check (chapter.length() == earlierLength,
                  "and the roll-in's tail is still there -- refused before anything was deleted: {}", chapter.length());
    report.check (! note.exists(), "nothing is left behind saying a take was running");

    // Starting the rig's own device gives the recorder an input again.
    device.start();
    recorder.placeCursor (chapter.length());
    report.check (punch (recorder, false).isEmpty() && recorder.state() == TransportState::recording,
                  "with an input, the same press records");
    report.check (note.existsAsFile(), "and a note is left beside the take while it runs");

    feedSine (device, 1.0);
    recorder.finishTake();
    // One second at 44.1 kHz is 44100 samples; asking for more than 40000 allows for feedSine
    // running whole blocks only.
    report.check (chapter.length() > earlierLength + 40000 && ! note.exists(),
                  "kept, the take is in the chapter and the note is gone: {}", chapter.length());
}

void nowhereToWrite (Report& report, const juce::File& plainFile)
{
    // A plain file takes the place of the session's parent folder, so no folder can be made
    // beneath it. The result is checked further down, lest a failed setup pass for a refusal.
    const auto isInTheWay = writeTextFile (plainFile, "x");
    RecordingRig rig (plainFile.getChildFile ("Session"));
    rig.device.start();
    report.check (isInTheWay && isRefused (rig.recorder, false),
                  "nowhere to write the take: refused and said, not RECORDING into nothing");
}
} // namespace

void refusedTakes (Report& report, const ScratchFolder& scratch)
{
    roomOnTheDisk (report);
    noInput (report, scratch / "no input");
    nowhereToWrite (report, scratch / "in the way");
}
} // namespace bv::selftest
