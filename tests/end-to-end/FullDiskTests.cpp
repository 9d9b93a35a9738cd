#include "end-to-end/harness/Narration.h"
#include "end-to-end/harness/UnsavedWork.h"

// The layers below try each last byte. These show that the narrator is told, and can carry on once there is room.

namespace bv::test
{
namespace
{
using DiskFullWhile = UnsavedWork;

TEST_P (DiskFullWhile, TheNarratorIsToldAndEarlierWorkIsIntact)
{
    for (const auto roomBytes : { 0, 2'000, 500'000 })
    {
        SCOPED_TRACE (std::to_string (roomBytes) + " bytes");
        startAfresh();
        const auto before = onDisk();

        quilo->process.limitFileSize (roomBytes);
        GetParam().begin (*quilo);
        quilo->answer (GetParam().failureTitle);
        EXPECT_EQ (onDisk(), before);

        quilo->process.limitFileSize (std::nullopt);
        expectItSaves (before.session);
    }
}

INSTANTIATE_TEST_SUITE_P (Program, DiskFullWhile, testing::Values (saving, mastering, exporting),
                          testing::PrintToStringParamName());

TEST_F (Narration, WhenTheTakeFileIsFullTheTakeEndsByItselfWithWhatTheFileHolds)
{
    auto chapter = record ("Chapter one.");

    quilo->process.limitFileSize (0);
    quilo->press ("r");
    quilo->answer ("Not recording");
    EXPECT_EQ (StoredChapter (session), chapter);

    // The volume has room to spare: only the take's file is held to a size, as by a quota. Nobody presses a key.
    quilo->process.limitFileSize (takeHeaderBytes);
    quilo->press ("r");
    quilo->answer ("Part of that take was not saved");
    EXPECT_EQ (StoredChapter (session), chapter);

    for (const auto roomSamples : { samplesIn (0.5), samplesIn (3.0) })
    {
        quilo->process.limitFileSize (takeHeaderBytes + roomSamples * takeBytesPerFrame);
        beginTake();
        booth.say ("This is read on until the file is full.");
        quilo->answer ("Part of that take was not saved");

        const auto before = std::exchange (chapter, StoredChapter (session));
        EXPECT_EQ (recorded(), roomSamples);
        ASSERT_EQ (chapter.length(), before.length() + recorded());
        EXPECT_TRUE (contains (chapter.audio, before.clearOfJoins (0, before.length())));
        expectTheMicrophoneHeard (chapter.clearOfJoins (before.length(), chapter.length()));
    }

    quilo->process.limitFileSize (std::nullopt);
    EXPECT_EQ (saveAndQuit(), chapter);
}
} // namespace
} // namespace bv::test
