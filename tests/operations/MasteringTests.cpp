#include "operations/Mastering.h"

#include "Studio.h"
#include "operations/Measurement.h"
#include "platform/AudioReaders.h"
#include "platform/Json.h"

namespace bv::test
{
namespace
{
/** Three raw seconds, with mastered ones between them. */
void leaveThreeRawRuns (Chapter& chapter)
{
    chapter.markRangeMastered (1 * second, 2 * second);
    chapter.markRangeMastered (3 * second, 4 * second);
}

TEST (Mastering, TheMasterLinesUpWithTheChapterHoweverShortItIs)
{
    const MasterSettings levelsOnly { .declickOn = false, .gateOn = false };

    for (const auto length : { 1, 100, 8192, 30000 })
    {
        SCOPED_TRACE (length);
        const auto clickAt = [length] (int place)
        { return makeAudio (length, [=] (int i) { return i == place ? 0.1f : 0.0f; }); };
        const std::array places { length / 3, length - 1 };

        Studio studio (stereo (clickAt (places[0]), clickAt (places[1])));
        AcxResult result;
        ASSERT_TRUE (masterChapter (studio.chapter, studio.folder, levelsOnly, result, studio.error)) << studio.error;

        const auto master = readAll (studio.chapter);
        ASSERT_EQ (master.getNumSamples(), length);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* samples = master.getReadPointer (channel);
            EXPECT_EQ (std::max_element (samples, samples + length) - samples, places[std::size_t (channel)]);
            EXPECT_GT (master.getMagnitude (channel, 0, length), 0.01f);
        }
    }
}

TEST (Mastering, ARangeMeetsTheAudioOnEitherSideWithoutAClick)
{
    // With nothing but the levelers at work, a master only lifts a steady tone, so each join lies between two levels
    // of one tone. Each range begins and ends on a crest, where a step would be largest. The pauses, away from the
    // joins, make every range lively enough for its master to start at its full lift.
    const MasterSettings levelsOnly {
        .declickOn = false, .denoiseOn = false, .compOn = false, .gateOn = false, .volumeOn = false, .limiterOn = false
    };
    constexpr float rawLevel = 0.1f;
    constexpr int64 length = 2 * second, half = second + 25;
    constexpr int period = second / 441;
    const auto pausesAt = [] (double time)
    { return time < 0.2 || (time >= 0.62 && time < 0.78) || (time >= 1.2 && time < 1.4); };
    const auto reachOfAFade = std::lround (Chapter::longestFadeSeconds * second) / 2 + 1;
    const auto tone = makeAudio (static_cast<int> (length), [&, steady = sine (int (length), 441.0, rawLevel)] (int i)
                                 { return pausesAt (i / double (second)) ? 0.0f : steady.getSample (0, i); });
    const auto toneOver = [&] (SampleRange part) { return excerpt (tone, int (part.start), int (part.length())); };

    // How each chapter comes about: the tone in takes laid end to end, and what was mastered before the presses.
    const auto inOneTake = [&] (Studio& studio) { appendAudio (studio.chapter, studio.scratch / "take.wav", tone); };
    const auto inTwoTakes = [&] (Studio& studio)
    {
        appendAudio (studio.chapter, studio.scratch / "first.wav", toneOver ({ 0, half }));
        appendAudio (studio.chapter, studio.scratch / "second.wav", toneOver ({ half, length }));
    };
    const auto pickupAfterAMaster = [&] (Studio& studio)
    {
        appendAudio (studio.chapter, studio.scratch / "take.wav", toneOver ({ 0, half }));
        AcxResult result;
        ASSERT_TRUE (masterChapter (studio.chapter, studio.folder, levelsOnly, result, studio.error));
        appendAudio (studio.chapter, studio.scratch / "pickup.wav", toneOver ({ half, length }));
    };
    // A chapter file as an earlier version saved it: the first half played from its master's take, the rest raw.
    const auto openWithAnOldMaster = [&] (Studio& studio, const Audio& masterTake)
    {
        writeWav (studio.scratch / "take.wav", tone);
        writeWav (studio.scratch / "master.wav", masterTake);

        const auto text = R"({ "title": "", "rate": 44100.0, "channels": 1, "takes": [ "take.wav", "master.wav" ],
            "segments": [ { "take": 1, "start": 0, "len": )"
                          + juce::String (half) + R"(, "mastered": true, "gain": 1.0 },
            { "take": 0, "start": )"
                          + juce::String (half) + R"(, "len": )" + juce::String (length - half)
                          + R"(, "mastered": false, "gain": 1.0 } ] })";
        ASSERT_TRUE (studio.chapter.fromJson (text, studio.scratch.folder, studio.error)) << studio.error;
    };
    const auto savedWithAnOlderMaster = [&] (Studio& studio)
    {
        // Projects saved before masters kept audio around them hold the master of the first half and nothing more.
        Studio earlier (tone);
        ASSERT_TRUE (masterRange (earlier.chapter, earlier.folder, levelsOnly, 0, half, earlier.error));
        const auto master = earlier.chapter.segments.front();
        const auto rendered = readAudio (earlier.chapter.takes[std::size_t (master.take)]->file);
        openWithAnOldMaster (studio, excerpt (rendered, int (master.start), int (master.len)));
    };

    const auto savedByTheLastVersion = [&] (Studio& studio)
    {
        // The previous version kept a copy of the raw audio that followed the master, as it played, in its take.
        Studio earlier (tone);
        ASSERT_TRUE (masterRange (earlier.chapter, earlier.folder, levelsOnly, 0, half, earlier.error));
        const auto kept = static_cast<int> (std::llround (Chapter::keptAroundSeconds * second));
        auto master = excerpt (readAudio (earlier.chapter.takes.back()->file), 0, int (half) + kept);
        master.copyFrom (0, int (half), tone, 0, int (half), kept);
        openWithAnOldMaster (studio, master);
    };

    const struct
    {
        const char* name;
        std::function<void (Studio&)> makeChapter;
        std::vector<SampleRange> presses;
        bool twoTakes = false; ///< Raw, the edit is the tone in two takes, whose join fades from and to silence.
    } cases[] {
        { "the first half, then the second", inOneTake, { { 0, half }, { half, length } } },
        { "the second half, then the first", inOneTake, { { half, length }, { 0, half } } },
        { "a stretch amid raw audio", inOneTake, { { 17725, 70625 } } },
        { "the first of two takes, then the second", inTwoTakes, { { 0, half }, { half, length } }, true },
        { "a pickup after a mastered chapter", pickupAfterAMaster, { { half, length } }, true },
        { "beside a master saved before masters kept audio around them", savedWithAnOlderMaster, { { half, length } } },
        { "beside a master saved by the last version", savedByTheLastVersion, { { half, length } } }
    };

    // A master renders the edit's own join, as a master of the whole edit would: it may dip as deeply as that does, but
    // for what its levelers move in the meantime.
    const auto twoTakesDip = [&]
    {
        Studio raw;
        inTwoTakes (raw);
        const auto played = readAll (raw.chapter);
        auto quietest = 1.0f;

        for (auto start = half - 2 * reachOfAFade; start < half + 2 * reachOfAFade; ++start)
            quietest = std::min (quietest, played.getMagnitude (0, int (start), period));

        constexpr float levelersMove = 0.98f;
        return levelersMove * quietest / rawLevel;
    }();

    const auto checkJoinAt = [&] (const Chapter& chapter, const Audio& played, float rawDip, int64 edge)
    {
        SCOPED_TRACE ("the join at " + juce::String (edge));
        const auto near = static_cast<int> (edge - 2 * reachOfAFade);
        const auto around = static_cast<int> (4 * reachOfAFade);
        const std::array sides { excerpt (played, near - around / 4, around / 4),
                                 excerpt (played, near + around, around / 4) };

        // Between two masters nothing may sound as raw as the tone was.
        const std::array levels { sides[0].getMagnitude (0, around / 4), sides[1].getMagnitude (0, around / 4) };
        const auto besideRaw = ! chapter.rawRunsWithin (edge - 1, edge + 1).empty();
        const auto quietest = std::min ({ levels[0], levels[1], besideRaw ? rawLevel : 1.0f });
        const auto loudest = std::max (levels[0], levels[1]);

        for (int start = near; start < near + around; ++start)
        {
            const auto level = played.getMagnitude (0, start, period);
            ASSERT_GE (level, std::min (0.95f, rawDip) * quietest) << "a dip at " << start;
            ASSERT_LE (level, 1.05f * loudest) << "a swell at " << start;
        }
    };

    for (const auto& [name, makeChapter, presses, twoTakes] : cases)
    {
        SCOPED_TRACE (name);
        Studio studio;
        makeChapter (studio);
        const auto unpressed = readAll (studio.chapter);

        for (const auto& press : presses)
        {
            const auto before = readAll (studio.chapter);
            const auto takes = studio.chapter.takes.size();
            ASSERT_TRUE (
                masterRawWithin (studio.chapter, studio.folder, levelsOnly, press.start, press.end, studio.error))
                << studio.error;
            const auto after = readAll (studio.chapter);

            // Whatever lay around the range, raw or mastered before, is read as it was, and not mastered again.
            EXPECT_EQ (studio.chapter.takes.size(), takes + 1);
            EXPECT_EQ (studio.chapter.rawRunsWithin (press.start, press.end), std::vector<SampleRange>());
            const auto firstChanged = static_cast<int> (std::max<int64> (press.start - reachOfAFade, 0));
            const auto lastChanged = static_cast<int> (std::min (press.end + reachOfAFade, length));
            EXPECT_EQ (largestDifference (excerpt (after, 0, firstChanged), excerpt (before, 0, firstChanged)), 0.0f);
            EXPECT_EQ (largestDifference (excerpt (after, lastChanged, int (length) - lastChanged),
                                          excerpt (before, lastChanged, int (length) - lastChanged)),
                       0.0f);
            EXPECT_GT (after.getMagnitude (0, int (press.end) - second / 10, second / 20), 1.2f * rawLevel);

            for (const auto edge : { press.start, press.end })
                if (edge > 0 && edge < length)
                    checkJoinAt (studio.chapter, after, twoTakes ? twoTakesDip : 1.0f, edge);
        }

        for (std::size_t undo = 0; undo < presses.size(); ++undo)
            studio.chapter.undo();

        EXPECT_EQ (largestDifference (readAll (studio.chapter), unpressed), 0.0f);
    }
}

TEST (Mastering, WhatARangeCarriesOnIntoIsTheRestOfItsOwnTake)
{
    // A take punched in over the rest of the first, a quarter of a period out of step with it, so that a cut between
    // the two shows as a step.
    const MasterSettings levelsOnly {
        .declickOn = false, .denoiseOn = false, .compOn = false, .gateOn = false, .volumeOn = false, .limiterOn = false
    };
    constexpr int length = second, half = second / 2 + 25, period = second / 441;
    const auto tone = sine (length + period, 441.0, 0.1f);
    Studio studio;
    appendAudio (studio.chapter, studio.scratch / "take.wav", excerpt (tone, 0, length));
    const auto punchIn = addTake (
        studio.chapter, writeWav (studio.scratch / "punch-in.wav", excerpt (tone, half + period / 4, length - half)));
    studio.chapter.replaceRange (half, length, punchIn, 0, length - half, false);

    ASSERT_TRUE (masterRange (studio.chapter, studio.folder, levelsOnly, 0, half, studio.error)) << studio.error;

    // The master runs on past its range without a cut, for the fade into the punch-in to start from.
    const auto& master = studio.chapter.segments.front();
    const auto rendered = readAudio (studio.chapter.takes[std::size_t (master.take)]->file);
    const auto end = static_cast<int> (master.start + master.len);
    const auto steady = largestStepIn (excerpt (rendered, end - 4 * period, 2 * period));
    EXPECT_LT (largestStepIn (excerpt (rendered, end - period, 2 * period)), 1.1f * steady);
}

TEST (Mastering, WhatAMasterRecordsOfWhatItMastersIsSavedAndADamagedRecordIsLeftOut)
{
    // A pickup mastered on its own, then the rest: each master's take records the raw audio that it masters.
    Studio studio (narration (6.0));
    const auto pickup = addTake (studio.chapter, writeWav (studio.scratch / "pickup.wav", narration (2.0)));
    studio.chapter.replaceRange (2 * second, 4 * second, pickup, 0, 2 * second, false);

    for (const auto& [from, to] : { std::pair (2 * second, 4 * second), std::pair (0, 6 * second) })
        ASSERT_TRUE (masterRawWithin (studio.chapter, studio.folder, {}, from, to, studio.error)) << studio.error;

    const auto played = readAll (studio.chapter);
    const auto text = studio.chapter.toJson ("");
    ASSERT_TRUE (text.contains ("\"mastersOf\""));

    const auto reopened = [&] (const juce::String& chapterText)
    {
        auto chapter = std::make_unique<Chapter>();
        EXPECT_TRUE (chapter->fromJson (chapterText, studio.folder, studio.error)) << studio.error;
        return chapter;
    };

    // Saved and opened again, it plays as it did, sample for sample.
    const auto again = reopened (text);
    EXPECT_EQ (largestDifference (readAll (*again), played), 0.0f);

    for (std::size_t i = 0; i < again->takes.size(); ++i)
        EXPECT_EQ (again->takes[i]->mastersOf, studio.chapter.takes[i]->mastersOf) << "take " << i;

    // A record that has lost a number, names no take, has a segment of no length or does not span its take reads as
    // a master of before it. Each segment is five numbers: take, start, len, mastered, gain.
    const auto lastMaster = static_cast<int> (studio.chapter.takes.size()) - 1;

    for (const auto& [damage, field, value] :
         { std::tuple ("a number lost", -1, juce::var()), std::tuple ("a take that is not there", 0, juce::var (99)),
           std::tuple ("a segment of no length", 2, juce::var (0)),
           std::tuple ("a record too long for its take", 2, juce::var (1.0e9)) })
    {
        SCOPED_TRACE (damage);
        auto damaged = parseJson (text);
        auto* record = damaged["mastersOf"][lastMaster].getArray();
        ASSERT_NE (record, nullptr);
        ASSERT_GE (record->size(), 5);

        if (field < 0)
            record->remove (record->size() - 1);
        else
            record->set (field, value);

        const auto opened = reopened (toJsonText (damaged));
        EXPECT_TRUE (opened->takes.back()->mastersOf.empty());
        EXPECT_EQ (opened->segments, studio.chapter.segments);
    }

    // A chapter without a master that records one is written as before.
    Studio plain (narration (2.0));
    EXPECT_FALSE (plain.chapter.toJson ("").contains ("mastersOf"));
}

TEST (Mastering, AMasterIsOneUndoStepAndReportsWhatItWrote)
{
    Studio studio (narration (6.0), 48000.0);
    const auto before = studio.chapter.snapshot();
    AcxResult result;
    ASSERT_TRUE (masterChapter (studio.chapter, studio.folder, {}, result, studio.error));

    EXPECT_EQ (studio.chapter.snapshot(), (std::vector<Segment> { { 1, 0, 6 * second, true } }));
    EXPECT_NEAR (result.peakDb, measureChapter (studio.chapter).peakDb, 0.001);
    EXPECT_EQ (result.sampleRate, 48000.0);

    studio.chapter.undo();
    EXPECT_EQ (studio.chapter.snapshot(), before);
}

TEST (Mastering, TheWaveformBuiltWhileWritingIsThatOfTheFileAndIsCached)
{
    Studio studio (stereo (narration (2.0), noise (2 * second, 0.01f)));
    ASSERT_TRUE (masterRange (studio.chapter, studio.folder, {}, 0, 2 * second, studio.error));

    const auto& take = *studio.chapter.takes.back();
    Peaks fromFile, fromCache;
    fromFile.buildFrom (*openAudioFile (take.file));
    ASSERT_TRUE (fromCache.readCache (take.file));

    for (const auto* peaks : { take.peaks.get(), &fromCache })
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            std::array<Bin, 100> expected, actual;
            fromFile.read (channel, 0, take.length, expected.data(), 100);
            peaks->read (channel, 0, take.length, actual.data(), 100);

            EXPECT_TRUE (std::ranges::equal (expected, actual, {}, &Bin::max, &Bin::max));
        }
    }
}

TEST (Mastering, ProgressRisesOnceOverAllTheRuns)
{
    Studio studio (narration (5.0));
    leaveThreeRawRuns (studio.chapter);

    std::vector<double> fractions;
    const auto record = [&] (double fraction) { return fractions.push_back (fraction), true; };
    ASSERT_TRUE (masterRawWithin (studio.chapter, studio.folder, {}, 0, 5 * second, studio.error, record));

    EXPECT_TRUE (std::ranges::is_sorted (fractions));
    EXPECT_LT (fractions.front(), 0.1);
    EXPECT_EQ (fractions.back(), 1.0);
}

TEST (Mastering, StoppingInTheSecondRunKeepsTheFirstAsOneUndoStep)
{
    Studio studio (narration (5.0));
    leaveThreeRawRuns (studio.chapter);
    const auto before = studio.chapter.snapshot();

    EXPECT_FALSE (masterRawWithin (studio.chapter, studio.folder, {}, 0, 5 * second, studio.error,
                                   [] (double fraction) { return fraction < 0.5; }));

    EXPECT_EQ (studio.error, "Stopped.");
    EXPECT_EQ (studio.chapter.rawRunsWithin (0, 5 * second),
               (std::vector<SampleRange> { { 2 * second, 3 * second }, { 4 * second, 5 * second } }));
    EXPECT_EQ (studio.folder.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), 1);
    EXPECT_FALSE (studio.chapter.gestureOpen);

    studio.chapter.undo();
    EXPECT_EQ (studio.chapter.snapshot(), before);
}

TEST (Mastering, AMasterThatChangedNothingLeavesUndoAndRedoAsTheyWere)
{
    Studio studio (narration (2.0));
    auto& chapter = studio.chapter;
    chapter.markRangeMastered (0, second);
    chapter.truncate (second);
    chapter.undo();

    const auto before = studio.state();
    const auto notAFolder = studio.scratch / "take.wav";
    const auto stopAtOnce = [] (double) { return false; };

    const auto expectRefusal = [&] (bool succeeded, const juce::String& sentence)
    {
        EXPECT_FALSE (succeeded);
        EXPECT_TRUE (studio.error.startsWith (sentence)) << studio.error;
        EXPECT_EQ (studio.state(), before) << sentence;
        EXPECT_EQ (studio.listing(), "");
    };

    expectRefusal (masterRawWithin (chapter, studio.folder, {}, 0, 2 * second, studio.error, stopAtOnce), "Stopped.");
    expectRefusal (masterRawWithin (chapter, notAFolder, {}, 0, 2 * second, studio.error),
                   "Could not write to " + notAFolder.getFullPathName() + "/");
    expectRefusal (masterRawWithin (chapter, studio.folder, {}, 0, second, studio.error),
                   "Everything in that selection has already been mastered.");
    expectRefusal (masterRange (chapter, studio.folder, {}, 9 * second, 10 * second, studio.error),
                   "Nothing is selected.");
}
} // namespace
} // namespace bv::test
