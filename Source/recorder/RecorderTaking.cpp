#include "platform/AudioReaders.h"
#include "project/InterruptedTake.h"
#include "recorder/Player.h"
#include "recorder/Recorder.h"
#include "recorder/TakeWriter.h"

#include <algorithm>
#include <thread>
#include <utility>

// How a take begins, and the ways in which it ends.

namespace bv
{
namespace
{
/** A take that is short by no more than this is not worth telling of. */
constexpr int64 negligibleLossSamples = 100;
} // namespace

void Recorder::punch (bool rollIn)
{
    // The take that runs ends, and the next begins, with what was heard at the press.
    const auto heard = inputHeardNow();

    if (take != nullptr && rollIn)
        keepAndGoAgain (heard);
    else if (take != nullptr)
        finishTakeHeardBy (heard);

    followChapterRate();

    if (const auto started = startTake (rollIn, heard); started.failed())
    {
        sendChangeMessage();

        if (onError)
            onError (started.getErrorMessage());
    }
}

void Recorder::keepAndGoAgain (int64 heard)
{
    const auto samplesAfterTake = chapter.length() - punchRange.end;
    finishTakeHeardBy (heard);

    // Keeping collapses the selection, and a roll-in without one would cut off the rest of the chapter.
    if (punchRange.length() > 0)
        setSelection (punchRange.start, chapter.length() - samplesAfterTake);
    else if (! hasSelection() && cursor() < chapter.length())
        chapter.truncate (cursor());
}

juce::Result Recorder::startTake (bool rollIn, int64 heard)
{
    const std::scoped_lock hold (commandLock);

    if (deviceInputs < 1)
        return juce::Result::fail ("There is no input to record from. Choose your interface or microphone as the "
                                   "Input under Settings, then try again.");

    if (! hasRoomToStartTake (freeBytesOn (takesFolder)))
        return juce::Result::fail ("The disk is nearly full -- there is less than 100 MB left where takes are kept ("
                                   + takesFolder.getFullPathName() + "). Free some space, then try again.");

    take = openTake();

    if (take == nullptr)
        return juce::Result::fail ("The take could not be started: nothing can be written to "
                                   + takesFolder.getFullPathName() + ". Check the disk is there and is not read-only.");

    transport.halt();
    takeEndsAt = Transport::noStop;
    setPunchRange (rollIn);
    projectfiles::noteRecording (takesFolder, take->file, punchRange.start, punchRange.end);
    rollIntoTake (heard);
    return juce::Result::ok();
}

std::unique_ptr<TakeWriter> Recorder::openTake()
{
    if (takesFolder.createDirectory().failed())
        return nullptr;

    auto writer = std::make_unique<TakeWriter> (nextTakeFile(), workRate(), workChannels);
    return writer->openedOk() ? std::move (writer) : nullptr;
}

juce::File Recorder::nextTakeFile()
{
    // The autosaved chapter looks for each take by name in the session first. After a crash, a new take named like
    // one in the opened project would be loaded in its place.
    juce::StringArray namesInUse;

    for (const auto& file : chapter.takeFiles())
        namesInUse.add (file.getFileName());

    for (;;)
        if (auto file = takesFolder.getNonexistentChildFile ("take" + juce::String (++takeCounter), ".wav", true);
            ! namesInUse.contains (file.getFileName(), true))
            return file;
}

void Recorder::setPunchRange (bool rollIn)
{
    const auto length = chapter.length();
    const auto wanted = hasSelection() ? selected : SampleRange { cursor(), cursor() };
    punchRange = { std::min (wanted.start, length), std::min (wanted.end, length) };
    takeIsRollIn = rollIn;
    transport.cursor = punchRange.start;

    if (rollIn && ! hasSelection() && punchRange.start < length)
    {
        chapter.beginGesture();
        rollGestureOpen = true;
        chapter.truncate (punchRange.start);
    }
}

void Recorder::rollIntoTake (int64 heard)
{
    const auto wantedPreRoll = takeIsRollIn ? static_cast<int64> (preRollSeconds * workRate()) : 0;
    const auto preRoll = std::min (wantedPreRoll, punchRange.start);

    if (preRoll <= 0)
    {
        // Input that was late at the press is gone if the device has started again since.
        takeBeginsAt = std::min (heard, inputHeardNow());
        roll (TransportState::recording, punchRange.start);
        return;
    }

    player->startAt (punchRange.start - preRoll);
    transport.preRollLeft = preRoll;
    roll (TransportState::preRoll, punchRange.start - preRoll);
}

//======================================================================================================================
void Recorder::finishTake()
{
    finishTakeHeardBy (inputHeardNow());
}

void Recorder::finishTakeHeardBy (int64 heard)
{
    waitForTheVoiceToArrive (heard);
    std::unique_lock hold (commandLock);
    const auto ended = endTake();
    const auto kept = ended != nullptr ? keepWhatWasRecorded (*ended) : 0;
    closeRollGesture();
    rest();
    hold.unlock();

    if (ended != nullptr)
        reportTake (*ended, kept);
}

void Recorder::waitForTheVoiceToArrive (int64 heard)
{
    // A device that stops calling brings nothing more. A slow one is not waited for much longer than it is late.
    constexpr std::uint32_t longestGapMs = 500, sparedMs = 1000;
    const auto startMs = juce::Time::getMillisecondCounter();
    takeEndsAt = heard;
    const auto lateMs = static_cast<std::uint32_t> (std::max<int64> (heard - inputArrived, 0) * 1000 / deviceRate());

    while (state() == TransportState::recording && inputArrived < heard)
    {
        const auto nowMs = juce::Time::getMillisecondCounter();

        if (msSinceCallback (lastCallback, nowMs) > longestGapMs || nowMs - startMs > lateMs + sparedMs)
            return;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

void Recorder::abandonTake()
{
    std::unique_lock hold (commandLock);

    // A take that the device cut off is not running, so it is not what the narrator means to throw away.
    if (! isTaking (state()))
    {
        hold.unlock();
        finishTake();
        return;
    }

    const auto file = endTake()->file;
    file.deleteFile();
    projectfiles::clearRecording (file.getParentDirectory());
    closeRollGesture();
    transport.cursor = punchRange.start;
    rest();
}

void Recorder::audioDeviceStopped()
{
    const std::scoped_lock hold (commandLock);

    if (! isTaking (state()))
        return;

    transport.halt();
    take->close();

    if (take->recorded() > 0)
        deviceStoppedInTake = true;

    sendChangeMessage();
}

bool Recorder::keepCutOffTake()
{
    const auto audioWasCutOff = deviceStoppedInTake.exchange (false);
    keepStoppedTake();
    return audioWasCutOff;
}

void Recorder::keepStoppedTake()
{
    if (take != nullptr && isIdle())
        finishTake();
}

Recorder::DiskTrouble Recorder::finishTakeIfDiskFails (bool askTheDisk)
{
    if (! isTaking (state()) || take == nullptr)
        return DiskTrouble::none;

    auto trouble = DiskTrouble::none;

    if (take->hasFailed())
        trouble = DiskTrouble::fileRefused;
    else if (askTheDisk && ! hasRoomToContinueTake (freeBytesOn (takesFolder)))
        trouble = DiskTrouble::nearlyFull;

    if (trouble != DiskTrouble::none)
        finishTake();

    return trouble;
}

const Peaks* Recorder::livePeaks() const noexcept
{
    return take != nullptr ? take->peaks.get() : nullptr;
}

//======================================================================================================================
std::unique_ptr<TakeWriter> Recorder::endTake()
{
    transport.halt();

    if (take != nullptr)
        take->close();

    return std::move (take);
}

int64 Recorder::keepWhatWasRecorded (TakeWriter& ended)
{
    // Only reading the file back tells how much of the take the disk really took.
    auto reader = openAudioFile (ended.file);
    const auto kept = reader != nullptr ? std::min (ended.recorded(), reader->lengthInSamples) : 0;

    if (kept == 0)
        return 0;

    const auto index = chapter.addTake (ended.file, std::move (reader), std::move (ended.peaks));
    chapter.replaceRange (punchRange.start, punchRange.end, index, 0, kept, false);

    // A roll-in leaves the cursor on its punch point, ready to go again.
    transport.cursor = punchRange.start + (takeIsRollIn ? 0 : kept);
    clearSelection();
    return kept;
}

void Recorder::reportTake (const TakeWriter& ended, int64 kept)
{
    const auto takeStart = punchRange.start;

    const auto isUnsaved = kept > 0 && onTakeKept && ! onTakeKept (ended.file);

    // A crash must find the take either in the owner's saved chapter or in the note.
    if (! isUnsaved)
        projectfiles::clearRecording (ended.file.getParentDirectory());

    if (const auto lost = ended.recorded() - kept; lost > negligibleLossSamples && onShortTake)
        onShortTake (kept, lost, ended.rate);

    if (const auto& dropouts = ended.dropouts(); dropouts.events > 0 && onDropouts)
        onDropouts (dropouts.samples, ended.rate, takeStart + dropouts.firstAt, dropouts.events);
}

void Recorder::closeRollGesture()
{
    if (std::exchange (rollGestureOpen, false))
        chapter.endGesture();
}
} // namespace bv
