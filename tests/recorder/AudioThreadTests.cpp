/*
 * Drives the recorder's audio callback directly, to check what it must keep to while another
 * thread gives commands. One test counts allocations in each state it brings the recorder to, on a
 * single thread. Another fires random commands while a device thread runs blocks and restarts
 * itself, with two atomic counters keeping the threads in step. The last lets a command arrive
 * while one very long block is being processed, and checks that the command's state stands.
 */
#include "Studio.h"
#include "dsp/MasterSettings.h"
#include "support/AllocationCounter.h"

#include <thread>

namespace bv::test
{
namespace
{
/** Calls the recorder as a device with two inputs and two outputs would, with nothing in between. */
struct BareDevice
{
    // At most 5,000 samples, the length of both buffers.
    void runBlock (int n)
    {
        recorder.audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), 2, output.getArrayOfWritePointers(),
                                                   2, n, {});
    }

    Recorder& recorder;
    Audio input = noise (5000, 0.1f, 1, 2);
    Audio output { 2, 5000 };
};

// A juce::ChangeBroadcaster posts no message while nobody listens, so this empty listener makes
// the notifying part of the callback run too.
struct Listener : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { }
};

/** A chapter so short that playback and pre-rolls keep running out, under a device with a thread of its own that also
    stops and restarts now and then.
*/
class RunningDevice : public testing::Test
{
protected:
    static constexpr int chapterLength = 3000;

    ~RunningDevice() override
    {
        // The stop must be requested before the wake-up. The other way round, the device could use
        // up its new blocks and wait again, and the join would never end.
        audioThread.request_stop();
        allowBlocks();
    }

    void runDevice (const std::stop_token& token)
    {
        BareDevice device { recorder };
        juce::Random dice (1);

        for (auto allowed = blocksAllowed.load(); ! token.stop_requested(); allowed = blocksAllowed)
        {
            if (blocks >= allowed)
            {
                // Returns only once the value differs from the one read, so a change made between
                // the read and the wait is not missed.
                blocksAllowed.wait (allowed);
                continue;
            }

            device.runBlock (1 + dice.nextInt (600));
            ++blocks;
            blocks.notify_one();

            // Stopping and preparing happen on the device's own thread, between two blocks and
            // never during one.
            if (dice.nextInt (400) == 0)
            {
                recorder.audioDeviceStopped();
                recorder.prepareForDevice (dice.nextBool() ? 44100.0 : 48000.0, 2, 2, 256);
            }
        }
    }

    /** Left to run freely, the device would record minutes of audio whenever the test's own thread is held up. */
    void allowBlocks()
    {
        // The + 1 makes the value change each time, without which a waiting device would sleep on.
        // With 100 allowed and 60 done it becomes 101, and with 95 done it becomes 125.
        blocksAllowed = std::max (blocksAllowed + 1, blocks + 30);
        blocksAllowed.notify_one();
    }

    /** Lets a few blocks pass, and leaves the device running. */
    void waitForBlocks (int count)
    {
        // The count must stay within the 30 blocks that allowBlocks grants, or this could wait for
        // ever. A count of 0 returns at once.
        const auto target = blocks + count;
        allowBlocks();

        for (auto done = blocks.load(); done < target; done = blocks)
            blocks.wait (done);
    }

    void changeThePreview()
    {
        recorder.preview.setParams (paramsFor ({ .declickOn = random.nextBool(), .denoiseOn = random.nextBool() }));
        recorder.preview.setRollOff (random.nextBool(), 20.0 + random.nextInt (200));
        random.nextBool() ? recorder.preview.seed (-30.0, -40.0) : recorder.preview.clearSeed();
        random.nextBool() ? recorder.preview.switchOn() : recorder.preview.switchOff();
    }

    void restoreTheChapter()
    {
        // Leaves the chapter alone while a take is open, which livePeaks shows. Otherwise it
        // brings the length back to 3,000 after takes and edits.
        if (recorder.livePeaks() == nullptr)
            studio.chapter.replaceRange (0, studio.chapter.length(), 0, 0, chapterLength, false);
    }

    int64 somewhere() { return random.nextInt (chapterLength); }

    Studio studio { chapterLength };
    Recorder& recorder = studio.recorder;
    juce::Random random { 2 };
    std::atomic<int> blocks = 0, blocksAllowed = 0;
    // Declared last, so that all it uses exists before it starts, and so that it is joined before
    // any of that is destroyed.
    std::jthread audioThread { [this] (const std::stop_token& token) { runDevice (token); } };
};
} // namespace

TEST (AudioThread, ItAllocatesNothingInAnyState)
{
    for (const auto deviceRate : { 44100.0, 48000.0 })
    {
        Listener listener;
        Studio studio (60'000, 256, deviceRate, 2);
        auto& recorder = studio.recorder;
        recorder.addChangeListener (&listener);
        BareDevice device { recorder };

        const auto expectToReach = [&] (TransportState state)
        {
            recorder.dispatchPendingMessages();

            // Runs at least three rounds, to cover the state once it is reached, and at most 100
            // to reach it. The blocks on the way there are checked for allocations as well.
            for (int round = 0; round < 3 || (round < 100 && recorder.state() != state); ++round)
            {
                // Done before the counter exists, so that what the disk work allocates is not
                // counted.
                recorder.catchUpWithDisk();
                const AllocationCounter allocations;

                for (const auto n : { 256, 1, 5000 })
                    device.runBlock (n);

                EXPECT_EQ (allocations.count(), 0);
            }

            EXPECT_EQ (recorder.state(), state);
        };

        expectToReach (TransportState::idle);
        recorder.play();
        expectToReach (TransportState::playing);
        recorder.pause();
        expectToReach (TransportState::paused);

        recorder.resume();
        recorder.setSpeed (3.0);
        recorder.preview.setParams (paramsFor ({ .deessOn = true }));
        recorder.preview.setRollOff (true, 60.0);
        recorder.preview.seed (-30.0, -40.0);
        recorder.preview.switchOn();
        // Idle is reached by playing out the rest of the chapter, at triple speed and with the
        // preview on.
        expectToReach (TransportState::idle);

        recorder.setCursor (50'000);
        // The pre-roll of a second is 44,100 samples or more at these rates, and a round is 5,257,
        // so more than eight rounds pass in the pre-roll before recording begins.
        recorder.punch (true);
        expectToReach (TransportState::recording);
    }
}

TEST_F (RunningDevice, RandomCommandsNeverLeaveTheStateAndTheTakeAtOdds)
{
    const std::vector<std::function<void()>> commands {
        [&] { recorder.spaceKey(); },
        [&] { recorder.playOrPause(); },
        [&] { recorder.play(); },
        [&] { recorder.punch (false); },
        [&] { recorder.punch (true); },
        [&] { recorder.finishTake(); },
        [&] { recorder.abandonTake(); },
        [&] { recorder.keepCutOffTake(); },
        [&] { recorder.placeCursor (somewhere()); },
        [&] { recorder.setSelection (somewhere(), somewhere()); },
        [&] { recorder.setSpeed (1.0 + random.nextInt (3)); },
        [&] { recorder.resetPeakHold(); },
        [&] { changeThePreview(); },
        [&] { restoreTheChapter(); },
    };

    recorder.onShortTake = [] (auto...) { ADD_FAILURE() << "A take lost audio."; };
    recorder.onError = [] (const juce::String& message) { ADD_FAILURE() << message; };

    for (int i = 0; i < 1000; ++i)
    {
        commands[static_cast<std::size_t> (random.nextInt (static_cast<int> (commands.size())))]();
        // Between 0 and 5 blocks, so some commands follow each other with no wait for the device.
        waitForBlocks (random.nextInt (6));

        // Only a stopping device may leave a take without its state, and then it is there to be kept.
        if (isTaking (recorder.state()))
        {
            ASSERT_NE (recorder.livePeaks(), nullptr);
        }
        else
        {
            // Does the keeping that a stopped device left undone. After it no take and no open
            // gesture may remain.
            recorder.keepCutOffTake();
            ASSERT_EQ (recorder.livePeaks(), nullptr);
            ASSERT_FALSE (studio.chapter.gestureOpen);
        }
    }
}

TEST (AudioThread, ItNeverOverrulesACommandThatComesDuringItsLastBlock)
{
    struct Case
    {
        bool inPreRoll;
        std::function<void (Recorder&)> command;
    };

    for (const auto& c : { Case { false, &Recorder::pause }, Case { true, &Recorder::abandonTake },
                           Case { false, [] (Recorder& recorder) { recorder.punch (false); } } })
    {
        // A block that ends the playback or the pre-roll, and takes long enough for a command to come in it.
        constexpr int longBlock = 500'000;
        Studio studio (60'000, longBlock);
        auto& recorder = studio.recorder;
        recorder.preview.switchOn();
        recorder.setCursor (30'000);
        // Either way the block outlasts what is left: 30,000 samples of playback, or a pre-roll of
        // a second, against 500,000.
        c.inPreRoll ? recorder.punch (true) : recorder.play();

        std::jthread audioThread ([&] { studio.hardware.run (silence (longBlock)); });

        // Spins without sleeping, as a sleep could outlast the block that the command has to fall
        // into.
        while (recorder.lastCallbackMs() == 0)
            continue;

        c.command (recorder);
        // Read before the block is over, as the state that its end must not replace.
        const auto commanded = recorder.state();
        audioThread.join();

        EXPECT_EQ (recorder.state(), commanded);
        // Of the three commands only the punch leaves a take open, so the peaks must be there for
        // it and gone for the others.
        EXPECT_EQ (isTaking (commanded), recorder.livePeaks() != nullptr);
    }
}
} // namespace bv::test
