#include "Studio.h"

namespace bv::test
{
// From the press of Punch and roll on, the narrator hears input 1 in both ears: in the pre-roll as well as the take.
// The chapter that the pre-roll plays is silence here, so what comes out is what is monitored.
TEST (Monitoring, InputOneIsHeardInBothEarsThroughThePreRollAndTheTake)
{
    constexpr int blockSize = 512;
    constexpr int preRollBlocks = 80; // Of the 87 that a second of pre-roll takes.
    constexpr int takeBlocks = 20;

    Studio studio;
    appendAudio (studio.chapter, studio.scratch / "room.wav", silence (100'000));
    studio.recorder.setCursor (60'000);
    studio.recorder.punch (true);

    for (const auto& [blocks, state] :
         { std::pair (preRollBlocks, TransportState::preRoll), std::pair (takeBlocks, TransportState::recording) })
    {
        const auto mic = coded (Studio::micCode, blocks * blockSize);
        const auto heard = studio.run (mic);
        EXPECT_EQ (studio.recorder.state(), state);
        ASSERT_EQ (heard.getNumChannels(), 2);

        for (int ear = 0; ear < 2; ++ear)
            EXPECT_EQ (runsOf (heard, ear), runsOf (mic)) << "ear " << ear;
    }

    studio.recorder.abandonTake();
    EXPECT_EQ (runsOf (studio.run (coded (Studio::micCode, blockSize)), 0), "silence+512");
}
} // namespace bv::test
