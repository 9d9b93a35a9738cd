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
} // namespace
} // namespace bv::test
