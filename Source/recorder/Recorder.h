#pragma once

#include "chapter/Chapter.h"
#include "dsp/Stretcher.h"
#include "recorder/InputLag.h"
#include "recorder/Meters.h"
#include "recorder/PreviewChain.h"
#include "recorder/Rules.h"
#include "recorder/Transport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <mutex>

namespace bv
{
class DeviceEdge;
class Player;
class PollingThread;
class TakeWriter;

/** The audio engine: it records takes from input 1 into a chapter, and plays the chapter back.

    Everything inside runs at the chapter's rate (the work rate), whatever the device runs at, so every position is in
    chapter samples. The owner opens a device through `deviceManager` and registers the recorder as its callback.

    All of it is for the message thread, except the device's calls and where a comment says otherwise. Each command is
    safe under a running audio thread, and broadcasts a change. The audio thread never allocates, takes a lock or
    touches a file: Transport says how.
*/
class Recorder : public juce::AudioIODeviceCallback, public juce::ChangeBroadcaster
{
public:
    static constexpr double slowestSpeed = Stretcher::minSpeed;
    static constexpr double fastestSpeed = Stretcher::maxSpeed;

    explicit Recorder (Chapter&);

    /** A running take's file is completed and its note stays, so that it can be recovered. It is not laid in. */
    ~Recorder() override;

    juce::AudioDeviceManager deviceManager;
    PreviewChain preview;

    juce::File takesFolder; ///< Where the next take goes.
    int preRollSeconds = 3;

    /** The clock that times each block of input, in seconds, so that input that arrives late is known to be. For a
        device that runs in real time; without one, input is taken as it comes. Called on the audio thread.
    */
    SecondsClock inputClock = nullptr;

    /** How the room in `takesFolder` is found. */
    std::function<int64 (const juce::File&)> freeBytesOn = &juce::File::getBytesFreeOnVolume;

    /** Playback is about to begin or resume: the last moment to set the preview up for it. */
    std::function<void()> onPlaybackStarting;

    /** A take has been laid into the chapter, so it is the time to save. Answer whether that succeeded: if not, the
        take's recovery note stays, for the owner to remove once it has saved.
    */
    std::function<bool (juce::File take)> onTakeKept;

    /** A take that ended lost `dropped` samples, in `events` runs from the chapter position `firstAt`. */
    std::function<void (int64 dropped, double rate, int64 firstAt, int events)> onDropouts;

    /** A take could not start. The message is complete text for the user. */
    std::function<void (const juce::String& message)> onError;

    /** Less of a take reached the disk than was recorded. */
    std::function<void (int64 kept, int64 lost, double rate)> onShortTake;

    //==================================================================================================================
    // These four are for any thread.
    TransportState state() const noexcept { return transport.state; }
    bool isIdle() const noexcept { return state() == TransportState::idle; }
    int64 playhead() const noexcept { return transport.playhead; }
    int64 cursor() const noexcept { return transport.cursor; }

    SampleRange selection() const noexcept { return selected; }
    bool hasSelection() const noexcept { return selected.length() > 0; }

    /** Never below 0. While idle the playhead follows. */
    void setCursor (int64 position);

    /** Selects between two positions in either order. The cursor moves to the start; the playhead stays. */
    void setSelection (int64 a, int64 b);

    /** Collapses the selection to the cursor. */
    void clearSelection();

    /** setCursor(), then clearSelection(). */
    void placeCursor (int64 position);

    //==================================================================================================================
    /** When idle, plays the selection, or from the cursor to the end. The playhead then returns to the cursor. */
    void play();

    /** Goes idle, with the playhead on the cursor. A running take is kept. */
    void stop();

    /** Each does nothing unless playing, or paused. Resuming plays on to the end of the chapter. */
    void pause();
    void resume();

    /** Plays when idle, and otherwise stops. */
    void spaceKey();

    /** The transport button: plays, pauses or resumes, or keeps a running take. */
    void playOrPause();

    /** The proof-listening speed, held to its range. It applies from the next block, and never to a pre-roll. */
    void setSpeed (double newSpeed) noexcept;
    double speed() const noexcept { return transport.speed; }

    //==================================================================================================================
    /** Starts a take over the selection or at the cursor, having kept any that was running; or says through onError why
        not. A roll-in plays a pre-roll first and, with no selection, replaces all that follows the cursor.
    */
    void punch (bool rollIn);

    /** Goes idle, and lays any take into the chapter as one undo step. */
    void finishTake();

    /** Goes idle, and deletes a running take. A roll-in's cut stays, as one undo step. */
    void abandonTake();

    /** The take in progress as far as it has reached the disk, or null. Good until the next command. */
    const Peaks* livePeaks() const noexcept;

    /** Where the take in progress goes in. */
    int64 punchIn() const noexcept { return punchRange.start; }

    //==================================================================================================================
    // The owner's timer calls these four.

    /** Brings the work rate to the chapter's, when idle. See rateActionFor(). */
    void followChapterRate();

    /** The watchdog: when deviceHasGoneQuiet(), stops for it. Answers the state that it ended, or idle. */
    TransportState stopIfDeviceIsQuiet (std::uint32_t nowMs = juce::Time::getMillisecondCounter());

    /** Why the disk ended a take. */
    enum class DiskTrouble
    {
        none,
        fileRefused, ///< The take's file took no more: a full disk, a quota, a size limit, a drive that failed or went.
        nearlyFull   ///< Too little room is left to go on.
    };

    /** Keeps a running take, and answers why, when its disk can take no more of it. A file that has refused audio is
        known at once; the room is looked at only when `askTheDisk`, as that asks the disk.
    */
    DiskTrouble finishTakeIfDiskFails (bool askTheDisk);

    /** Lays in a take that a stopping device cut off, as one undo step with its roll-in. Answers true once for each
        such take that had audio, also when a command has kept it meanwhile, so that the user can be told.
    */
    bool keepCutOffTake();

    /** The millisecond counter at the device's last call; 0 before the first, and after the watchdog's stop. */
    std::uint32_t lastCallbackMs() const noexcept { return lastCallback; }

    //==================================================================================================================
    /** The meters show what is played while playing or paused, and otherwise the input. See Meters. */
    float levelDb (int side) const noexcept { return meters.levelDb (side); }
    float peakDb (int side) const noexcept { return meters.peakDb (side); }
    void resetPeakHold() noexcept { meters.resetPeakHold(); }

    double workRate() const noexcept { return workRateHz; }
    double deviceRate() const noexcept { return deviceRateHz; }

    /** How far the device's input has fallen behind the voice beyond its own buffers, as measured. Any thread. */
    double secondsBehindTheVoice() const noexcept { return static_cast<double> (inputBehind.load()) / deviceRate(); }

    /** The input's name, else the device's, else "no device". */
    juce::String inputDeviceName() const;

    //==================================================================================================================
    /** Sizes everything for a device, while no callback runs. A chapter without takes adopts the device's format.
        Any number of outputs is served. Until the first call the recorder is ready for one input at 44100 Hz.
    */
    void prepareForDevice (double rate, int inputs, int outputs, int blockSize);

    /** Does the disk threads' work now: writes all that the take has queued, and fills the read-ahead. Whoever calls
        the device callback faster than real time calls this between blocks.
    */
    void catchUpWithDisk();

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;

    /** Closes a running take and leaves it for keepCutOffTake(), as this thread may not edit the chapter. */
    void audioDeviceStopped() override;

private:
    double chapterRate() const;

    // The audio thread's steps.
    void timeTheInput (int numSamples) noexcept;
    bool isHeardInTake (int64 blockStart) const noexcept;
    void processAtWorkRate (const float* const* in, int numIn, float* const* out, int numOut, int n) noexcept;
    void playChapter (float* const* out, int numOut, int n) noexcept;
    void playPreRoll (float* const* out, int numOut, int n) noexcept;

    /** Plays from a position, with the live chain warmed up on what precedes it. Only from idle or paused. */
    void beginPlaybackAt (int64 position, int64 stopAt);

    /** Hands the player or the take, set up by now, to the audio thread. */
    void roll (TransportState, int64 position);

    /** Goes idle, with the playhead on the cursor. */
    void rest();

    /** The read-ahead thread's task. */
    bool serveReadAhead();

    /** Keeps the open take, and clears the way for a roll-in that replaces it. */
    void keepAndGoAgain (int64 heard);
    void finishTakeHeardBy (int64 heard);
    void keepStoppedTake();

    juce::Result startTake (bool rollIn, int64 heard);
    std::unique_ptr<TakeWriter> openTake();
    juce::File nextTakeFile();
    void setPunchRange (bool rollIn);
    void rollIntoTake (int64 heard);

    /** Where input that arrives from now on is what was heard now, counted as inputArrived is. */
    int64 inputHeardNow() const noexcept { return inputArrived + inputBehind; }

    /** Lets a recording take run on until the input heard at `heard` has arrived in it, or the device stops. */
    void waitForTheVoiceToArrive (int64 heard);

    /** Goes idle, and gives up any take, closed. */
    std::unique_ptr<TakeWriter> endTake();

    /** Lays in what the take's file holds, and answers its length. */
    int64 keepWhatWasRecorded (TakeWriter&);
    void reportTake (const TakeWriter&, int64 kept);
    void closeRollGesture();

    Chapter& chapter;
    Transport transport;
    SampleRange selected;
    Meters meters;

    /** Keeps the commands apart from a device that starts or stops on another thread. Not held during a report. */
    std::mutex commandLock;

    std::atomic<double> deviceRateHz = 44100.0;
    std::atomic<double> workRateHz = 44100.0;
    int deviceInputs = 1;
    int workChannels = 1;
    std::unique_ptr<DeviceEdge> edge;

    std::atomic<std::uint32_t> lastCallback = 0;

    InputLag inputLag;                       ///< The audio thread's, but for prepareForDevice().
    std::atomic<bool> inputMayBeLate = true; ///< The device's sound server keeps input that went unread.
    std::atomic<int64> inputArrived = 0;     ///< Device samples, from every device that has called.
    std::atomic<int64> inputBehind = 0;      ///< Of those, how many were late, as inputLag last measured.
    std::atomic<int64> takeBeginsAt = 0;     ///< The take leaves out input up to here, which was heard before it began.
    std::atomic<int64> takeEndsAt = Transport::noStop; ///< And what arrives from here, heard after it ended.
    int arrivingSamples = 0;                           ///< In the device's block that the audio thread is working on.
    bool watchdogHasFired = false;

    std::unique_ptr<TakeWriter> take; ///< From the punch until it is kept or abandoned.
    SampleRange punchRange;           ///< What it will replace.
    bool takeIsRollIn = false;
    bool rollGestureOpen = false;
    int takeCounter = 0;
    std::atomic<bool> deviceStoppedInTake = false;

    const std::unique_ptr<Player> player;
    const std::unique_ptr<PollingThread> readAheadThread; ///< Last, so that it stops first.

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};
} // namespace bv
