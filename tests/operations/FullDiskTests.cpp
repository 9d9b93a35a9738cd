/*
 * Runs each operation that writes audio on a disk that fills up at a chosen byte, and checks that
 * failure changes nothing. The table pairs a call with the sentence it must give. The fixture
 * first runs the operation with room to spare to learn the size of its file, and the test then
 * repeats it with less room than that, down to one byte short.
 */
#include "Studio.h"
#include "operations/Export.h"
#include "operations/Mastering.h"
#include "operations/PauseLength.h"
#include "operations/Repairs.h"
#include "operations/RoomTone.h"
#include "support/FullDisk.h"

namespace bv::test
{
namespace
{
// The target matters to the exports alone; the other operations name their own file in the folder
// and ignore it.
struct Operation
{
    const char* name;
    const char* diskSentence;
    std::function<bool (Studio&, const juce::File& target)> run;
};

auto exportAs (ExportSettings::Format format)
{
    // The format is captured by value because the closure is kept in the table long after this
    // function has returned.
    return [format] (Studio& s, const juce::File& target)
    {
        AcxResult result;
        return exportChapter (s.chapter, target, { .format = format, .head = 1.5, .tail = 1.0 }, result, s.error);
    };
}

const Operation operations[] {
    { "MasterChapter", "The disk stopped accepting the master.",
      [] (Studio& s, auto&)
      {
          AcxResult result;
          return masterChapter (s.chapter, s.folder, {}, result, s.error);
      } },
    { "MasterRawWithin", "The disk stopped accepting the master.",
      [] (Studio& s, auto&) { return masterRawWithin (s.chapter, s.folder, {}, 0, second, s.error); } },
    { "Denoise", "The disk stopped accepting the edit.",
      [] (Studio& s, auto&) { return denoiseRange (s.chapter, s.folder, second, 2 * second, 12.0, s.error); } },
    { "ShortDeplosive", "The disk stopped accepting the edit.",
      [] (Studio& s, auto&) { return deplosiveRange (s.chapter, s.folder, second, second + 500, 1.0, s.error); } },
    { "RoomTone", "The disk stopped accepting the room tone.",
      [] (Studio& s, auto&) { return insertRoomTone (s.chapter, s.folder, 0, second, s.error); } },
    { "LongerPause", "The disk stopped accepting the edit.",
      [] (Studio& s, auto&)
      {
          s.chapter.beginGesture();
          const auto done = setGapLength (s.chapter, s.folder, 0, s.chapter.extract (0, 100), 100, second, s.error);
          // The chapter may grow past its 3 s exactly when the call reports success. This is
          // checked before the gesture is abandoned, which puts the chapter back for the
          // comparison of states.
          EXPECT_EQ (s.chapter.length() > 3 * second, done);
          s.chapter.abandonGesture();
          return done;
      } },
    { "ExportWav", "The disk stopped accepting the file.", exportAs (ExportSettings::wav24) },
    { "ExportMp3", "The disk stopped accepting the file.", exportAs (ExportSettings::mp3At320) },
    { "ExportSelection", "Ran out of room while writing out.wav.",
      [] (Studio& s, auto& target) { return exportRange (s.chapter, 0, second, target, s.error); } },
};

class OnAFullDisk : public testing::TestWithParam<Operation>
{
protected:
    /** The size of the one audio file that the operation writes when there is room. */
    int64 bytesNeeded() const
    {
        // A new Studio keeps this file apart from the test's own folder. An mp3 is found as well,
        // since its target is also named out.wav.
        Studio studio (audio);
        EXPECT_TRUE (GetParam().run (studio, studio.folder.getChildFile ("out.wav"))) << studio.error;
        return studio.folder.findChildFiles (juce::File::findFiles, false, "*.wav")[0].getSize();
    }

    const Audio audio = narration (3.0);
};

TEST_P (OnAFullDisk, ItFailsAndLeavesTheChapterAndTheOldFileAsTheyWere)
{
    const auto needed = bytesNeeded();
    Studio studio (audio);
    const auto before = studio.state();
    const auto target = studio.folder.getChildFile ("out.wav");
    // Even operations that do not export get this file, so the same listing is expected of them
    // all.
    ASSERT_TRUE (target.replaceWithText ("an earlier export"));

    // No room, part of the header, half way, the last buffer, and the very last byte.
    for (const auto room : { int64 { 0 }, int64 { 50 }, needed / 2, needed - 1000, needed - 1 })
    {
        SCOPED_TRACE (juce::String (room) + " of " + juce::String (needed) + " bytes");
        // Without this, a sentence from the round before could satisfy the check.
        studio.error.clear();

        // The limit is lifted when disk goes out of scope, so the checks below run with normal
        // room.
        const auto succeeded = [&]
        {
            const FullDisk disk (room);
            return GetParam().run (studio, target);
        }();

        EXPECT_FALSE (succeeded);
        EXPECT_EQ (studio.error, GetParam().diskSentence);
        EXPECT_EQ (studio.state(), before);
        EXPECT_EQ (studio.listing(), "out.wav");
        EXPECT_EQ (target.loadFileAsString(), "an earlier export");
    }
}

// The names become part of the test names, so they must be unique and have letters, digits or
// underscores only.
INSTANTIATE_TEST_SUITE_P (Operations, OnAFullDisk, testing::ValuesIn (operations),
                          [] (const auto& test) { return test.param.name; });
} // namespace
} // namespace bv::test
