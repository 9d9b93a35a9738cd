/*
 * Takes one chapter through cutting, pasting, gain and pause changes, checking length and audio
 * after each step. The steps share the chapter and run in a fixed order, each starting from what
 * the one before left behind. The words have different levels, so a single sample tells which take
 * is playing at a given second. Gain and pause changes are taken back before the next step, while
 * the new order of the takes remains.
 */
#include "selftest/Groups.h"

#include "operations/PauseLength.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// One editing session on three one-second takes, each a word at its own constant level and then a pause.

namespace bv::selftest
{
namespace
{
// Each take is 0.75 s of word and 0.25 s of pause.
constexpr int wordLength = samplesIn (0.75);
constexpr float firstLevel = 0.1f, secondLevel = 0.2f, thirdLevel = 0.3f;

// How many samples a stretched pause may be off by. Going back to the old length is held to an
// exact match instead.
constexpr int lengthSlack = 3;
constexpr int comparedLength = 2048;
constexpr double sameSampleTolerance = 1.0e-6;

bool addLevelTake (Report& report, Chapter& chapter, const juce::File& file, float level)
{
    // The fixed seed gives every take the same faint noise in its pause, so a run can be repeated
    // exactly.
    Noise room (42);
    const auto take = bySample (oneSecond, [&] (int i) { return i < wordLength ? level : room.nextFloat() * 0.0006f; });
    return appendTake (report, chapter, file, take, WavEncoding::float32);
}

bool levelAtSecondIs (const Chapter& chapter, int index, float level)
{
    // Half a second in is still inside the word, which lasts 0.75 s, so the sample has the take's
    // own level.
    return isWithin (played (chapter, index * oneSecond + oneSecond / 2, 1).front(), level, 0.01);
}

std::vector<Segment> cutTheMiddleSecond (Chapter& chapter)
{
    // The clip has to be taken before the range is removed, because afterwards other audio lies at
    // these positions.
    auto clip = chapter.extract (oneSecond, 2 * oneSecond);
    chapter.replaceRange (oneSecond, 2 * oneSecond, -1, 0, 0, false);
    return clip;
}

void movingASecondToTheEnd (Report& report, Chapter& chapter)
{
    // The takes go from first, second, third to first, third once the cut is made, and to first,
    // third, second after the paste.
    const auto clip = cutTheMiddleSecond (chapter);
    report.check (totalLength (clip) == oneSecond, "the middle second lifts out whole");
    report.check (chapter.length() == 2 * oneSecond, "and the chapter is a second shorter");
    report.check (levelAtSecondIs (chapter, 1, thirdLevel), "and the third take has closed the gap");

    chapter.splice (chapter.length(), chapter.length(), clip);
    report.check (chapter.length() == 3 * oneSecond, "pasting it at the end restores the length");
    report.check (levelAtSecondIs (chapter, 2, secondLevel), "and it is the audio that was cut, where it was put");
    report.check (levelAtSecondIs (chapter, 0, firstLevel) && levelAtSecondIs (chapter, 1, thirdLevel),
                  "and everything else is where it was left");
}

void pastingInPlace (Report& report, Chapter& chapter)
{
    const auto before = played (chapter);
    // The argument is evaluated before splice() runs, so the second is already gone when the clip
    // goes back in at the same position. The audio before the cut has to be played first, above.
    chapter.splice (oneSecond, oneSecond, cutTheMiddleSecond (chapter));

    const auto worst = largestDifference (before, played (chapter));
    const auto numSegments = chapter.snapshot().size();
    report.check (worst < sameSampleTolerance, "cut and paste in place changes nothing (worst {:.8f})", worst);
    // Three takes in three segments: the cut falls on existing joins, so putting the clip back
    // must not leave extra pieces.
    report.check (numSegments == 3, "and the list does not grow with every edit ({} segments)", numSegments);
}

void nudgingInOneGesture (Report& report, Chapter& chapter)
{
    const auto length = chapter.length();
    chapter.beginGesture();

    for (int notch = 0; notch < 8; ++notch)
        chapter.adjustGain (0, oneSecond, 0.5);

    chapter.endGesture();
    const auto liftDb = gainDbAt (chapter, 100);
    report.check (isWithin (liftDb, 4.0, 0.01), "eight nudges inside a gesture add up ({:.2f} dB)", liftDb);

    // A single undo has to bring the gain from 4 dB to 0. It also leaves the chapter at its
    // original levels for the steps that follow.
    chapter.undo();
    report.check (isWithin (gainDbAt (chapter, 100), 0.0, 0.01), "and one undo takes all eight back");
    report.check (chapter.length() == length, "without disturbing anything else");
}

/** A pause under the spacing dial, with what the chapter was like before the dial was touched. */
struct Pause
{
    Chapter& chapter;
    const juce::File folder;
    const SampleRange range;

    // This and the next three members are filled from chapter and range when the object is made,
    // in the order of declaration. They must stay below those two, and the object must exist
    // before the pause is changed.
    const std::vector<Segment> baseline = chapter.extract (range.start, range.end);
    const int64 chapterLengthBefore = chapter.length();
    const Samples audioBefore = played (chapter, range.start, comparedLength);
    // The length at present, while range keeps the original one.
    int64 length = range.length();

    bool checkResize (Report& report, int64 newLength, const char* pattern)
    {
        juce::String error;
        // The new length is recorded whether or not the resize succeeds, so callers give up when
        // their first resize fails.
        const auto oldLength = std::exchange (length, newLength);
        const auto resized = setGapLength (chapter, folder, range.start, baseline, oldLength, newLength, error);
        return report.check (resized, pattern, yesOr (resized, error));
    }

    void checkAudioIsAsBefore (Report& report, const char* pattern) const
    {
        // Compares a short stretch from the start of the range, so it only makes sense once the
        // pause has its old length again.
        const auto worst = largestDifference (audioBefore, played (chapter, range.start, comparedLength));
        report.check (worst < sameSampleTolerance, pattern, worst);
    }

    int64 growth() const { return chapter.length() - chapterLengthBefore; }
};

void stretchingAPause (Report& report, Chapter& chapter, const juce::File& folder)
{
    constexpr int extra = samplesIn (0.4);
    // The pause of the first take, from 0.75 s to 1 s. Stretched by 0.4 s, it lasts 0.65 s.
    Pause pause { chapter, folder, { wordLength, oneSecond } };

    if (! pause.checkResize (report, pause.range.length() + extra, "a pause stretches: {}"))
        return;

    report.check (std::abs (pause.growth() - extra) <= lengthSlack, "and the chapter gets longer by exactly that much");

    pause.checkResize (report, pause.range.length(), "and shrinks back: {}");
    report.check (pause.growth() == 0, "to exactly the length it was ({})", chapter.length());
    pause.checkAudioIsAsBefore (report, "and to exactly the audio it was, sample for sample (worst {:.8f})");
}

void growingAPauseFromNothing (Report& report, Chapter& chapter, const juce::File& folder)
{
    constexpr int wanted = samplesIn (0.3);
    // An empty range in the middle of the first word, so the baseline describes no audio at all.
    Pause pause { chapter, folder, { oneSecond / 2, oneSecond / 2 } };

    if (! pause.checkResize (report, wanted, "a pause can be grown from nothing at a cursor: {}"))
        return;

    report.check (std::abs (pause.growth() - wanted) <= lengthSlack,
                  "and the chapter grows by exactly what was asked for ({} of {})", pause.growth(), wanted);

    // Zero is the original length here, so the chapter must match its old length without slack.
    pause.checkResize (report, 0, "scrolling it back to nothing is allowed: {}");
    report.check (pause.growth() == 0, "and leaves the chapter exactly as long as it was ({} of {})", chapter.length(),
                  pause.chapterLengthBefore);
    pause.checkAudioIsAsBefore (report, "with the audio either side untouched, sample for sample (worst {:.8f})");
}
} // namespace

void cutPasteAndPauses (Report& report)
{
    const ScratchFolder scratch ("bv-edit");
    Chapter chapter;

    // The later steps count on three takes of one second, so nothing else is tried if one cannot
    // be added.
    if (! addLevelTake (report, chapter, scratch / "a.wav", firstLevel)
        || ! addLevelTake (report, chapter, scratch / "b.wav", secondLevel)
        || ! addLevelTake (report, chapter, scratch / "d.wav", thirdLevel))
        return;

    report.check (chapter.length() == 3 * oneSecond, "three takes make three seconds");
    movingASecondToTheEnd (report, chapter);
    pastingInPlace (report, chapter);
    nudgingInOneGesture (report, chapter);
    stretchingAPause (report, chapter, scratch.folder);
    growingAPauseFromNothing (report, chapter, scratch.folder);
}
} // namespace bv::selftest
