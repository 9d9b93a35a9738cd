#include "Studio.h"
#include "recorder/InputLag.h"
#include "support/ScratchFolder.h"
#include "support/Variable.h"

#include <chrono>
#include <thread>

namespace bv::test
{
namespace
{
constexpr double rate = 44100.0;
constexpr int block = 512;

/** How a device delivers its blocks: when each arrives, in seconds, given how much it has delivered before. */
struct Delivery
{
    const char* name;
    std::function<double (int64 delivered, juce::Random&)> arrivesAt;
    double expectedBehindSeconds;
};

double onTime (int64 delivered)
{
    return static_cast<double> (delivered + block) / rate;
}

TEST (InputLag, OnlyInputThatGoesOnArrivingLateIsBehind)
{
    constexpr double stallAt = 2.0, stall = 0.12, outputHeld = 0.03, runSeconds = 60.0;

    // The fresh mark creeps later, for clocks that disagree, and so forgets some of the lag in time.
    constexpr double lateAtTheEnd = stall - outputHeld - InputLag::clockDisagreement * (runSeconds - stallAt - stall);

    // What a sound server does after a stall that outlasts the output it holds: it gives the input that went unread
    // as fast as the output has room, then in time, and late.
    const auto afterAStall = [] (double late)
    {
        return [late] (int64 delivered, juce::Random&)
        {
            const auto due = onTime (delivered);
            return due < stallAt ? due : std::max (stallAt + stall, due + late);
        };
    };

    const std::vector<Delivery> deliveries {
        { "on time", [] (int64 d, juce::Random&) { return onTime (d); }, 0.0 },
        { "on time, each block up to 5 ms late",
          [] (int64 d, juce::Random& dice) { return onTime (d) + 0.005 * dice.nextDouble(); }, 0.0 },
        { "a stall whose input is kept", afterAStall (stall - outputHeld), lateAtTheEnd },
        { "a stall whose input is lost", afterAStall (0.0), 0.0 },
        { "faster than the clock, in bursts", [] (int64 d, juce::Random&) { return std::floor (onTime (d) / 2.0); },
          0.0 },
        { "a device whose clock runs 80 ppm slow", [] (int64 d, juce::Random&) { return onTime (d) * 1.00008; }, 0.0 },
    };

    for (const auto& [name, arrivesAt, expected] : deliveries)
    {
        SCOPED_TRACE (name);
        InputLag lag;
        lag.restart (rate);
        juce::Random dice (7);
        auto mostBehindAtTheEnd = int64 {};

        for (int64 delivered = 0; delivered < static_cast<int64> (rate * runSeconds); delivered += block)
        {
            lag.arrived (arrivesAt (delivered, dice), block);

            if (delivered > static_cast<int64> (rate * 50.0))
                mostBehindAtTheEnd = std::max (mostBehindAtTheEnd, lag.samplesBehind());
        }

        EXPECT_NEAR (static_cast<double> (lag.samplesBehind()) / rate, expected, 0.004);
        EXPECT_NEAR (static_cast<double> (mostBehindAtTheEnd) / rate, expected, 0.006);
    }
}

//======================================================================================================================
std::atomic<double> deviceSeconds = 0.0;

double deviceClock() noexcept
{
    return deviceSeconds;
}

/** A device that delivers what the microphone hears some time after it hears it, on a clock of the test's own. */
struct LateDevice : Studio
{
    explicit LateDevice (int length) : Studio (length) { recorder.inputClock = &deviceClock; }

    void speakFor (double seconds)
    {
        for (const auto end = spoken + static_cast<int64> (seconds * rate); spoken < end;)
            speakABlock();
    }

    /** Leaves the disk to the take's own thread, as the device may run while a command waits. */
    void speakABlock()
    {
        deviceSeconds = static_cast<double> (spoken + block) / rate + lateSeconds + droppedSeconds;
        hardware.run (coded (micCode + spoken + static_cast<int64> (droppedSeconds * rate), block));
        spoken += block;
    }

    /** What the microphone hears at this moment. */
    int64 heardNow() const { return micCode + static_cast<int64> (deviceSeconds * rate); }

    /** Ends the take as the device goes on. The device waits a moment first, so that the key is noted before it
        brings more of the voice: otherwise a busy machine can let it run on for a few blocks before the key is read,
        and the take rightly holds those too.

        It then brings a block each block's time, as a device does. Run flat out while the take is closed, it would
        bring minutes of its clock in the time that a busy disk takes to close the file, and the lag would be
        forgotten at the rate that two clocks may disagree.
    */
    void keep()
    {
        std::atomic<bool> kept = false;
        std::jthread device (
            [this, &kept]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (50));

                for (auto next = std::chrono::steady_clock::now(); ! kept;)
                {
                    speakABlock();
                    next += std::chrono::microseconds (static_cast<int64> (block * 1.0e6 / rate));
                    std::this_thread::sleep_until (next);
                }
            });
        recorder.finishTake();
        kept = true;
    }

    double lateSeconds = 0.0;
    double droppedSeconds = 0.0; ///< Of what the microphone heard, this much never came.
};

TEST (InputLag, ATakeIsWhatWasHeardBetweenItsKeysWhenTheInputComesLate)
{
    // A roll-in begins with what was heard as its pre-roll of a second ran out.
    for (const auto rollIn : { false, true })
    {
        SCOPED_TRACE (rollIn ? "a roll-in" : "a take");
        constexpr int chapterLength = 100'000;
        LateDevice device (chapterLength);
        device.recorder.placeCursor (chapterLength);
        device.speakFor (1.0);
        device.lateSeconds = 0.3;
        device.speakFor (1.0);

        const auto heardAtStart = device.heardNow() + (rollIn ? static_cast<int64> (rate) : 0);
        device.recorder.punch (rollIn);
        device.speakFor (2.0);
        const auto heardAtKeep = device.heardNow();
        device.keep();

        const auto runs = juce::StringArray::fromTokens (device.chapterRuns(), "+ ", "");
        ASSERT_EQ (runs.size(), 4) << device.chapterRuns();
        const auto first = runs[2].getLargeIntValue(), last = first + runs[3].getLargeIntValue();

        EXPECT_NEAR (first, heardAtStart, block);
        EXPECT_NEAR (last, heardAtKeep, block);
        EXPECT_NEAR (device.recorder.secondsBehindTheVoice(), 0.3, 0.01);
    }
}
TEST (InputLag, WhatPipeWiresDeviceDroppedIsNotWaitedFor)
{
    // ALSA's default device through PipeWire, whose plugin drops what a stall leaves unread.
    const ScratchFolder folder;
    const auto settings = folder / "alsa.conf";
    settings.replaceWithText ("pcm.!default { type pipewire }");
    const Variable alsaSettings ("ALSA_CONFIG_PATH", settings.getFullPathName().toRawUTF8());

    constexpr int chapterLength = 100'000;
    LateDevice device (chapterLength);
    device.hardware.driverName = "ALSA";
    device.hardware.inputNames = { "Default ALSA Input" };
    device.recorder.deviceManager.addAudioDeviceType (device.hardware.makeDeviceType());
    device.recorder.deviceManager.setCurrentAudioDeviceType ("ALSA", true);
    device.openDevice (block, rate);
    ASSERT_EQ (device.recorder.inputDeviceName(), "Default ALSA Input");

    device.recorder.placeCursor (chapterLength);
    device.speakFor (1.0);
    device.droppedSeconds = 0.3;
    device.speakFor (1.0);

    const auto heardAtStart = device.heardNow();
    device.recorder.punch (false);
    device.speakFor (2.0);
    device.keep();

    // Where it ends is left out: the device goes on while the key is noted, by as many blocks as a busy machine lets
    // it.
    const auto runs = juce::StringArray::fromTokens (device.chapterRuns(), "+ ", "");
    ASSERT_EQ (runs.size(), 4) << device.chapterRuns();
    EXPECT_NEAR (runs[2].getLargeIntValue(), heardAtStart, block);
    EXPECT_EQ (device.recorder.secondsBehindTheVoice(), 0.0);
}
} // namespace
} // namespace bv::test
