#include "end-to-end/harness/Narration.h"

#include <thread>

namespace bv::test
{
namespace
{
/** What the Audio settings say of the booth's device at its 512 samples: two buffers, three more each way, and the
    300 ms of output that the program asks the sound server to hold.
*/
constexpr double readoutSeconds = (2 * 512 + 2 * 3 * 512) / double (samplesPerSecond) + 0.3;

/** A machine with other work leaves the program without a processor now and then. These stalls are longer than the
    server's own buffers for a stream, and well within what the program asks it to hold.
*/
constexpr auto stall = std::chrono::milliseconds (80);
constexpr auto betweenStalls = std::chrono::milliseconds (300);
constexpr int numStalls = 20;

TEST_F (Narration, OnABusyMachineTheTakeFallsNoFurtherBehindTheVoiceThanTheAudioSettingsSay)
{
    beginTake();

    for (int i = 0; i < numStalls; ++i)
    {
        quilo->process.stopFor (stall);
        std::this_thread::sleep_for (betweenStalls);
    }

    pause (1.0);
    const auto heardBeforeKeeping = std::ssize (booth.heardByMicrophone());
    press ("Return");

    // Where the end of the take lies in what the microphone heard. Keeping it took a moment, so this errs towards a
    // take that is less late.
    const auto takeAudio = samplesOf (take);
    const auto endLength = samplesIn (0.1);
    const auto endAt = positionOf (booth.heardByMicrophone(), { takeAudio.end() - endLength, takeAudio.end() });
    ASSERT_TRUE (endAt.has_value());

    const auto lateSeconds = static_cast<double> (heardBeforeKeeping - *endAt - endLength) / samplesPerSecond;
    std::cout << "The take ended " << lateSeconds << " s behind the voice\n";
    EXPECT_LT (lateSeconds, readoutSeconds);
}

/** Takes after stalls longer than the sound server holds of the output: each stall may leave the input further
    behind, for as long as the device stays open, as the server keeps what went unread.
*/
class LateInput : public Narration
{
protected:
    using Narration::Narration;

    struct Takes
    {
        double lostAtTheEnd, early;
    };

    /** A take under ten stalls of 120 ms, and then another: how long before its key the first take's end was heard,
        and the second's start.
    */
    Takes twoTakesAfterStalls()
    {
        beginTake();

        for (int i = 0; i < 10; ++i)
        {
            quilo->process.stopFor (std::chrono::milliseconds (120));
            std::this_thread::sleep_for (betweenStalls);
        }

        pause (1.0);
        const auto heardAtKeep = std::ssize (booth.heardByMicrophone());
        press ("Return");

        // What the microphone heard reaches the test a little later than the program.
        const auto stretch = samplesIn (0.1);
        const auto first = samplesOf (take);
        expectTheMicrophoneHeard ({ first.end() - stretch, first.end() });
        const auto lostAtTheEnd =
            secondsBefore (booth.heardByMicrophone(), heardAtKeep, { first.end() - stretch, first.end() });

        const auto heardAtRecord = std::ssize (booth.heardByMicrophone());
        beginTake();
        pause (1.0);
        press ("Return");

        const auto second = samplesOf (take);
        expectTheMicrophoneHeard ({ second.begin(), second.begin() + stretch });
        const auto early =
            secondsBefore (booth.heardByMicrophone(), heardAtRecord, { second.begin(), second.begin() + stretch });

        std::cout << "The first take ended " << lostAtTheEnd << " s before the key, the second began " << early
                  << " s before it\n";
        return { lostAtTheEnd, early };
    }

    /** How long before the key a stretch of a take was heard by the microphone. */
    static double secondsBefore (const Samples& heard, juce::int64 heardAtKey, std::span<const float> stretch)
    {
        const auto at = positionOf (heard, stretch);
        EXPECT_TRUE (at.has_value());
        return static_cast<double> (heardAtKey - at.value_or (0)) / samplesPerSecond;
    }
};

/** A user who has asked the sound server for less output than the program's stalls last. */
class UsersOwnLatency : public LateInput
{
protected:
    UsersOwnLatency() : LateInput ("30") { }
};

TEST_F (UsersOwnLatency, ATakeHoldsTheVoiceFromTheKeyThatBeginsItToTheKeyThatEndsIt)
{
    const auto [lostAtTheEnd, early] = twoTakesAfterStalls();

    // What the device's own buffers hold of the input at the key is not waited for, as ever: under a tenth here.
    EXPECT_LT (lostAtTheEnd, 0.15);
    EXPECT_LT (early, 0.1);
    EXPECT_GT (early, -0.3);
}

/** A desktop whose ALSA default device is PipeWire's. Its plugin keeps no more of the input than the device's buffer:
    a stall drops the rest, and the input that follows is fresh.
*/
class PipeWireDesktop : public LateInput
{
protected:
    // Where there is none, the fixture stands on PulseAudio only to be skipped.
    PipeWireDesktop() : LateInput (nullptr, available ? SoundServer::pipeWire : SoundServer::pulseAudio) { }

    void SetUp() override
    {
        if (! available)
            GTEST_SKIP() << "scripts/setup unpacks no PipeWire for this system";
    }

    static inline const bool available = Booth::canRun (SoundServer::pipeWire);
};

TEST_F (PipeWireDesktop, ATakeBeginsAndEndsWithWhatWasHeardAtItsKeysAndTheAudioSettingsKnowTheServer)
{
    for (const auto& [listed, asInput] : { std::pair { "Default ALSA Output", false },
                                           { "Default ALSA Input", true },
                                           { "Default ALSA Output (currently PipeWire Media Server)", false },
                                           { "Default ALSA Output (currently PipeWire Media Server)", true } })
        EXPECT_EQ (soundServerBehind (listed, asInput), SoundServer::pipeWire) << listed << (asInput ? " in" : " out");

    // What was dropped is not on its way: a take that waited for it would run on past its key, and the next would
    // begin that much after its own.
    const auto [lostAtTheEnd, early] = twoTakesAfterStalls();
    EXPECT_LT (lostAtTheEnd, 0.15);
    EXPECT_GT (lostAtTheEnd, -0.1);
    EXPECT_LT (early, 0.1);
    EXPECT_GT (early, -0.3);
}
} // namespace
} // namespace bv::test
