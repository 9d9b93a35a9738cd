// What every operation owes to a chapter that is stereo, or not at 44.1 kHz.

#include "Studio.h"
#include "operations/Export.h"
#include "operations/Mastering.h"
#include "operations/Measurement.h"
#include "operations/Repairs.h"
#include "operations/RoomTone.h"
#include "platform/AudioReaders.h"

namespace bv::test
{
namespace
{
/** Something that makes an audio file from a range of the chapter. */
struct Operation
{
    const char* name;
    std::function<bool (Studio&, int64 from, int64 to)> run;

    // Runs the operation on the second and third seconds of the chapter, so that must be at least
    // 3 s long. It returns the first WAV it finds in the folder, which is the right one only while
    // the operation's file is the only one there: use a new Studio for each call.
    juce::File fileMadeIn (Studio& studio) const
    {
        const auto rate = static_cast<int64> (studio.chapter.rate);
        // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
        // file.
        EXPECT_TRUE (run (studio, rate, 3 * rate)) << studio.error;
        return studio.folder.findChildFiles (juce::File::findFiles, false, "*.wav").getFirst();
    }
};

const Operation operations[] {
    { "master", [] (Studio& s, int64 from, int64 to)
      { return masterRawWithin (s.chapter, s.folder, { .rollOffOn = true }, from, to, s.error); } },
    { "denoise",
      [] (Studio& s, int64 from, int64 to) { return denoiseRange (s.chapter, s.folder, from, to, 12.0, s.error); } },
    { "deplosive",
      [] (Studio& s, int64 from, int64 to) { return deplosiveRange (s.chapter, s.folder, from, to, 1.0, s.error); } },
    { "room tone",
      [] (Studio& s, int64 from, int64 to) { return insertRoomTone (s.chapter, s.folder, from, to, s.error); } },
    { "export of a selection", [] (Studio& s, int64 from, int64 to)
      { return exportRange (s.chapter, from, to, s.folder.getChildFile ("part.wav"), s.error); } },
};

TEST (ChapterFormat, NoOperationFavoursASideOrChangesTheRate)
{
    // These are 4 s at 44.1 kHz. Played at 48 kHz they last 3.675 s, which still covers the 3 s
    // that the operations reach.
    const auto voice = narration (4.0), room = noise (4 * second, 0.001f, 2);

    for (const auto& operation : operations)
    {
        SCOPED_TRACE (operation.name);
        // Two mirrored chapters go through the same operation. If neither side is favoured, one
        // result with its sides swapped equals the other.
        Studio voiceLeft (stereo (voice, room), 48000.0), voiceRight (stereo (room, voice), 48000.0);
        const auto file = operation.fileMadeIn (voiceLeft);
        EXPECT_EQ (openAudioFile (file)->sampleRate, 48000.0);

        auto made = readAudio (file);
        ASSERT_EQ (made.getNumChannels(), 2);
        // The buffer made from these pointers refers to the samples in made and copies nothing, so
        // made has to stay alive and unresized through the comparison.
        const std::array sidesSwapped { made.getWritePointer (1), made.getWritePointer (0) };
        EXPECT_LT (largestDifference (Audio (sidesSwapped.data(), 2, made.getNumSamples()),
                                      readAudio (operation.fileMadeIn (voiceRight))),
                   1.0e-6f);
    }
}

TEST (ChapterFormat, APeakOnEitherSideIsMeasured)
{
    const auto quiet = sine (second, 441.0, 0.1f), loud = sine (second, 441.0, 1.0f);

    for (const auto& audio : { stereo (loud, quiet), stereo (quiet, loud) })
    {
        Studio studio (audio);
        AcxResult exported;
        // Folding to mono would hide the peak: 1.0 and 0.1 in step average to 0.55, which is -5.2
        // dB.
        ASSERT_TRUE (exportChapter (studio.chapter, studio.folder.getChildFile ("out.wav"),
                                    { .format = ExportSettings::wavFloat, .mono = false }, exported, studio.error));

        EXPECT_NEAR (exported.peakDb, 0.0, 0.1);
        EXPECT_NEAR (measureChapter (studio.chapter).peakDb, 0.0, 0.1);
    }
}

TEST (ChapterFormat, AnExportsHeadAndTailAreInSecondsAtAnyRate)
{
    constexpr double rate = 96000.0;
    Studio studio (narration (
                       4.0, [] (double time) { return time >= 1.0 && time < 2.0; }, rate),
                   rate);
    AcxResult result;
    // The head is cut from 1 s to 0.6 s, while the tail has 2 s and needs another second of
    // padding, so both ways of making an end are covered.
    ASSERT_TRUE (exportChapter (studio.chapter, studio.folder.getChildFile ("out.wav"),
                                { .format = ExportSettings::wav24, .head = 0.6, .tail = 3.0 }, result, studio.error));

    EXPECT_NEAR (result.headSeconds, 0.6, 0.03);
    EXPECT_NEAR (result.tailSeconds, 3.0, 0.03);
}

TEST (ChapterFormat, AThumpIsTakenDownAsFarAtAnyRate)
{
    const auto thumpLeftDb = [] (int rate)
    {
        Studio studio (sine (rate, 80.0, 0.5f, rate), rate);
        EXPECT_TRUE (deplosiveRange (studio.chapter, studio.folder, 0, rate, 1.0, studio.error));
        // Only the middle half second is measured, away from both edges of the repaired range. All
        // positions scale with the rate, so the two rates are compared over the same stretch of
        // time.
        return rmsDbOf (readAll (studio.chapter), rate / 4, rate / 2);
    };

    EXPECT_NEAR (thumpLeftDb (96000), thumpLeftDb (44100), 0.5);
}
} // namespace
} // namespace bv::test
