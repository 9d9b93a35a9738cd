/*
 * Builds chapters from a recorded reading, masters them in several ways and measures what is heard
 * where two segments meet. soundOfJoin turns a join into three figures: a burst of high
 * frequencies, a step between samples and a dip in level. It takes the played audio together with
 * the chapter, whose segments must be the ones that produced that audio, so the tests swap the raw
 * segments back in before they measure the raw sound. The first test holds a mastered join against
 * the same join raw. The second replays edits and presses in several orders and holds the result
 * against one press over the same edits.
 */
#include "operations/Mastering.h"

#include "Recordings.h"

#include <map>
#include <span>

// Joins in recorded speech, each measured as it sounds before Master and after.

namespace bv::test
{
namespace
{
/** How a join sounds, measured on the audio alone, whatever rule faded it. */
struct JoinSound
{
    double burstDb = 0.0;   ///< The loudest millisecond above 10 kHz at the join, against that band's level around it.
    double stepRatio = 0.0; ///< The largest step at the join, against the steadier side's slope right beside it.
    double dipDb = 0.0;     ///< The quietest 5 ms near the join, against what the quieter side alone plays there.

    std::string figures() const
    {
        return juce::String::formatted ("burst %+.1f dB, step %.2f, dip %+.1f dB", burstDb, stepRatio, dipDb)
            .toStdString();
    }
};

// Filters a copy, and of that the first channel alone, which is the one the measurements read. The
// filter starts from silence, so its first output samples answer to the sudden start of the audio
// rather than to the audio itself; a caller has to begin well before the part it measures.
Audio above10kHz (const Audio& audio)
{
    // A fourth-order Butterworth high-pass: two second-order sections.
    auto high = excerpt (audio, 0, audio.getNumSamples());

    // These are the Q values of the two pole pairs of a fourth-order Butterworth filter, 1 / (2
    // cos 22.5°) and 1 / (2 cos 67.5°). Two sections of equal Q would droop at the corner instead.
    for (const auto q : { 0.5412, 1.3066 })
    {
        juce::SingleThreadedIIRFilter section;
        section.setCoefficients (juce::IIRCoefficients::makeHighPass (second, 10000.0, q));
        section.processSamples (high.getWritePointer (0), high.getNumSamples());
    }

    return high;
}

// Mean power in decibels, so a constant 0.1 reads as 10 log10 (0.01) = -20 dB. The tiny term added
// keeps digital silence at -300 dB instead of minus infinity, which the subtractions between
// levels could not bear. The count must be above zero.
double powerDbOf (const Audio& audio, int start, int count)
{
    double sum = 0.0;

    for (const double sample : std::span (audio.getReadPointer (0, start), std::size_t (count)))
        sum += sample * sample;

    return 10.0 * std::log10 (sum / count + 1.0e-30);
}

// Measures whole windows laid end to end and drops a remainder too short for one. The median keeps
// a lone click or a brief consonant from raising the level that a burst is held against. With 40
// windows it takes the 21st smallest. The length must hold at least one window, or there is no
// middle to read.
double medianPowerDbOf (const Audio& audio, int start, int length, int window)
{
    std::vector<double> powers;

    for (int at = start; at + window <= start + length; at += window)
        powers.push_back (powerDbOf (audio, at, window));

    const auto middle = powers.begin() + std::ssize (powers) / 2;
    std::ranges::nth_element (powers, middle);
    return *middle;
}

// The root mean square of the differences between neighbouring samples. A stretch of count samples
// has count - 1 of them, hence the divisor and the need for at least two samples.
double rmsStepOf (const Audio& audio, int start, int count)
{
    double sum = 0.0;

    for (int i = start + 1; i < start + count; ++i)
        sum += juce::square (double (audio.getSample (0, i)) - audio.getSample (0, i - 1));

    return std::sqrt (sum / (count - 1));
}

/** What the segments on either side of a position play from their own takes, as though no join were there: the
    outgoing take carried on and the incoming one begun early, silent where a take holds nothing.
*/
std::array<Audio, 2> sidesAround (const Chapter& chapter, int64 join, int from, int count)
{
    std::array<Audio, 2> sides;

    for (const auto side : { 0, 1 })
    {
        int64 position = 0;
        auto segment = chapter.segments.begin();

        // Finds the segment that holds the last sample before the join for side 0, and the join's
        // own sample for side 1. With segments of 100 and 50 samples and a join at 100, side 0
        // looks for 99 and stays in the first, while side 1 looks for 100 and moves on to the
        // second. The join must lie inside the chapter, as the loop does not look for the end of
        // the segments.
        while (position + segment->len <= join - 1 + side)
            position += (segment++)->len;

        const auto take = readAudio (chapter.takes[std::size_t (segment->take)]->file);
        // Where in the take the sample at from would lie if the segment reached that far. A
        // segment playing its take from 0 and placed at 100 gives -60 for a from of 40: the first
        // 60 samples lie before the take begins and stay silent.
        const auto offset = static_cast<int> (segment->start + from - position);
        auto& audio = sides[std::size_t (side)];
        audio.setSize (1, count);
        audio.clear();

        for (int i = std::max (0, -offset); i < std::min (count, take.getNumSamples() - offset); ++i)
            audio.setSample (0, i, take.getSample (0, offset + i) * segment->gain);
    }

    return sides;
}

// Measures one join from the played audio, with the chapter needed just for the dip, where each
// side is read from its own take. The windows reach 100 ms to either side of the join, so it
// should not lie closer than that to an end of the chapter.
JoinSound soundOfJoin (const Chapter& chapter, const Audio& played, int64 joinAt)
{
    constexpr int ms = second / 1000, sideMs = 40, nearMs = 60, dipMs = 5;
    const auto join = static_cast<int> (joinAt);
    const std::array around { join - (nearMs + sideMs) * ms, join + nearMs * ms }; // beyond the reach of any fade
    JoinSound sound;

    // The millisecond windows that hold the join, and the steps right at it. The filter settles well before them.
    constexpr int settlingMs = 200;
    // The filtered excerpt starts at from, so positions in it are chapter positions less from.
    // Near the chapter's start there may be less than 200 ms to settle in.
    const auto from = std::max (0, around[0] - settlingMs * ms);
    const auto high = above10kHz (excerpt (played, from, around[1] + sideMs * ms - from));
    auto loudestDb = -300.0;

    // Slides one sample at a time from the window that ends on the join to the one that begins
    // there. A click is then measured whole, instead of being split between two windows of a fixed
    // grid.
    for (int start = join - ms + 1; start <= join; ++start)
        loudestDb = std::max (loudestDb, powerDbOf (high, start - from, ms));

    // Takes the louder side as the measure, so a join from a pause into a bright consonant does
    // not count as a burst merely for reaching the consonant's own level.
    sound.burstDb = loudestDb
                    - std::max (medianPowerDbOf (high, around[0] - from, sideMs * ms, ms),
                                medianPowerDbOf (high, around[1] - from, sideMs * ms, ms));

    // The five samples from two before the join to two after it hold four steps, the largest of
    // which is compared. The slopes are taken over 2 ms on either side, from outside those steps,
    // so that a step at the join cannot raise the slope it is judged by.
    constexpr int atTheJoin = 2, slopeMs = 2;
    const auto slope = std::min (rmsStepOf (played, join - atTheJoin - slopeMs * ms, slopeMs * ms),
                                 rmsStepOf (played, join + atTheJoin, slopeMs * ms));
    // The floor under the slope avoids a division by zero beside digital silence, where even a
    // small step gives a huge ratio.
    sound.stepRatio = largestStepIn (excerpt (played, join - atTheJoin, 2 * atTheJoin + 1)) / std::max (slope, 1.0e-9);

    const auto sides = sidesAround (chapter, joinAt, join - nearMs * ms, 2 * nearMs * ms);
    // Stays at 300 when no window has sound on either side, which the tests' lower limits read as
    // no dip.
    sound.dipDb = 300.0;

    // Windows of 5 ms move on by 1 ms over the 120 ms around the join. If the sides play -40 and
    // -30 dB in a window and the chapter plays -50 there, the dip is -10 dB. The smallest such
    // figure is kept.
    for (int start = 0; start + dipMs * ms <= 2 * nearMs * ms; start += ms)
    {
        auto quieterSideDb = 300.0;

        // A side that holds nothing here is passed over. Its -300 dB would otherwise count as the
        // quieter side and make whatever is played look far too loud to be a dip.
        for (const auto& side : sides)
            if (side.getMagnitude (0, start, dipMs * ms) > 0.0f)
                quieterSideDb = std::min (quieterSideDb, powerDbOf (side, start, dipMs * ms));

        if (quieterSideDb < 300.0)
            sound.dipDb =
                std::min (sound.dipDb, powerDbOf (played, join - nearMs * ms + start, dipMs * ms) - quieterSideDb);
    }

    return sound;
}

/** Where a word's sound begins: its first millisecond 20 dB over the room. */
int64 onsetOf (const ReadAloud& reading, std::size_t word)
{
    // The first second of the reading stands for the room, so it must hold no speech. The search
    // moves by single samples from where the word's span starts and has no other end than a
    // millisecond that is loud enough: 20 dB is ten times the room's amplitude.
    constexpr int ms = second / 1000;
    const auto roomDb = rmsDbOf (reading.audio, 0, second);
    auto at = static_cast<int> (reading.spans[word].start);

    while (rmsDbOf (reading.audio, at, ms) < roomDb + 20.0)
        ++at;

    return at;
}

int64 middleOf (SampleRange range)
{
    return (range.start + range.end) / 2;
}

// Every case builds a raw chapter, then masters it in its own way, and the same positions are
// measured before and after. The limits come from the raw join, so a join that was rough to begin
// with is not blamed on mastering.
TEST (RecordedSpeech, MasteringNeverMakesAJoinWorseThanItWasRaw)
{
    // A few dB either way is the difference that mastering makes to the audio itself. A join no louder above 10 kHz
    // than what lies around it has no burst, and one that steps no more than twice the slope beside it no step,
    // whatever their figures.
    constexpr double allowedDb = 3.0, smoothStepRatio = 2.0;
    // The allowance as a factor: 3 dB is about 1.41, so a join that was smooth when raw may reach
    // a step ratio of about 2.83.
    const auto allowedRatio = juce::Decibels::decibelsToGain (allowedDb);

    const ReadAloud reading (readings[0]);
    const auto& speech = reading.audio;
    const auto length = static_cast<int64> (speech.getNumSamples());
    const auto& spans = reading.spans;
    // Cuts halfway between two words, where the room alone should sound. The word must have
    // another after it.
    const auto pauseAfter = [&] (std::size_t word) { return middleOf ({ spans[word].end, spans[word + 1].start }); };
    const auto midWord = middleOf (spans[7]);

    // The same words read again, a little later and softer, in a room of their own.
    const ReadAloud again (readings[0], 6);
    const auto readAgain = [&] (SampleRange range)
    {
        // Read later, a pickup to the chapter's end runs out of the second reading a moment early: silence ends it.
        const auto from = static_cast<int> (range.start + second / 50), count = static_cast<int> (range.length());
        // The second reading is entered 20 ms later than the range asks for, so a range up to the
        // chapter's end would read past the end of the audio. Just what is there gets copied, and
        // the cleared rest keeps the pickup at its full length.
        const auto available = std::min (count, again.audio.getNumSamples() - from);
        Audio pickup (again.audio.getNumChannels(), count);
        pickup.clear();

        for (int channel = 0; channel < pickup.getNumChannels(); ++channel)
            pickup.addFrom (channel, 0, again.audio, channel, from, available, 0.8f);

        return pickup;
    };

    const auto inOneTake = [&] (Studio& studio) { appendAudio (studio.chapter, studio.scratch / "take.wav", speech); };
    // Cuts the recording itself, so neither take holds anything beyond the join. A punch-in
    // differs in that its first take still carries on underneath, which gives a fade something to
    // play.
    const auto inTwoTakes = [&] (Studio& studio)
    {
        appendAudio (studio.chapter, studio.scratch / "first.wav", excerpt (speech, 0, int (midWord)));
        appendAudio (studio.chapter, studio.scratch / "second.wav",
                     excerpt (speech, int (midWord), int (length - midWord)));
    };
    const auto masterAll = [] (Studio& studio)
    {
        AcxResult ignored;
        ASSERT_TRUE (masterChapter (studio.chapter, studio.folder, {}, ignored, studio.error)) << studio.error;
    };
    // A failed ASSERT leaves this lambda and not the test, so the measurements after it still run
    // and may report failures of their own.
    const auto press = [] (Studio& studio, SampleRange range)
    {
        ASSERT_TRUE (masterRawWithin (studio.chapter, studio.folder, {}, range.start, range.end, studio.error))
            << studio.error;
    };
    // Reads the length when pressed, not when the case is set up, since laying a pickup may have
    // changed it.
    const auto pressAll = [=] (Studio& studio) { press (studio, { 0, studio.chapter.length() }); };
    // The returned function keeps its own copy of the ranges, as it is called long after the list
    // it was given is gone.
    const auto inTurn = [=] (std::vector<SampleRange> ranges)
    {
        return [=] (Studio& studio)
        {
            for (const auto& range : ranges)
                press (studio, range);
        };
    };
    // Returned as a std::function, and softer is wrapped in one below, because the entries of the
    // list that holds both must share one type.
    const auto louderFrom = [] (int64 at) -> std::function<void (Studio&)>
    { return [at] (Studio& studio) { studio.chapter.adjustGain (at, studio.chapter.length(), 3.0); }; };

    // The joins are positions in the chapter that makeChapter leaves. They are used before and
    // after master runs, so mastering must not move the audio.
    struct Case
    {
        std::string name;
        std::function<void (Studio&)> makeChapter, master;
        std::vector<int64> joins;
    };

    std::vector<Case> cases;

    // The chapter mastered, a pickup laid over a selection and mastered. Where the selection ends in a word the
    // narrator reads up to that word and stops.
    for (const auto& [where, end, readUpTo] :
         { std::tuple ("a pause", pauseAfter (9), pauseAfter (9)), std::tuple ("mid-word", midWord, spans[7].start),
           std::tuple ("8 ms into a word", onsetOf (reading, 7) + second / 125, spans[7].start) })
    {
        // The two ranges differ when the selection ends inside a word: the pickup stops where the
        // word starts and is therefore shorter. What follows moves up to meet it, so the second
        // join lies at pickup.end and not at the selection's end.
        const SampleRange selection { pauseAfter (4), end }, pickup { selection.start, readUpTo };
        const auto layPickup = [=] (Studio& studio)
        {
            inOneTake (studio);
            masterAll (studio);
            const auto take = addTake (studio.chapter, writeWav (studio.scratch / "pickup.wav", readAgain (pickup)));
            // The false marks the pickup as raw, which leaves it as the one part of the mastered
            // chapter for pressAll to master.
            studio.chapter.replaceRange (selection.start, selection.end, take, 0, pickup.length(), false);
        };
        cases.push_back ({ std::string ("a pickup into a mastered chapter, ending at ") + where,
                           layPickup,
                           pressAll,
                           { pickup.start, pickup.end } });
    }

    // A take punched in mid-word over the rest of the first, so that the first still holds what it replaced.
    const auto punchedIn = [&] (Studio& studio)
    {
        inOneTake (studio);
        // The new take begins exactly at the join and has nothing before it, while the first take
        // goes on beyond. The two sides thus have unequal material to fade with.
        const auto take =
            addTake (studio.chapter, writeWav (studio.scratch / "punch-in.wav", readAgain ({ midWord, length })));
        studio.chapter.replaceRange (midWord, length, take, 0, length - midWord, false);
    };

    // Here the join stays between a master and raw audio. The cases after it also master the other
    // side, in both orders, since the second master is made beside a finished one.
    cases.push_back (
        { "a punch-in mid-word, the take before it mastered", punchedIn, inTurn ({ { 0, midWord } }), { midWord } });
    cases.push_back ({ "a punch-in mid-word, both mastered in turn",
                       punchedIn,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "two takes, the first mastered", inTwoTakes, inTurn ({ { 0, midWord } }), { midWord } });
    cases.push_back ({ "two takes, the first mastered, then the second",
                       inTwoTakes,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "two takes, the second mastered, then the first",
                       inTwoTakes,
                       inTurn ({ { midWord, length }, { 0, midWord } }),
                       { midWord } });
    cases.push_back ({ "one take, the first half mastered, then the second",
                       inOneTake,
                       inTurn ({ { 0, midWord }, { midWord, length } }),
                       { midWord } });
    cases.push_back ({ "one take, the second half mastered, then the first",
                       inOneTake,
                       inTurn ({ { midWord, length }, { 0, midWord } }),
                       { midWord } });

    // 8 ms past the onset is where a word is rising fastest, so a join there has a quiet side and
    // a loud one within a few milliseconds.
    const auto intoAWord = onsetOf (reading, 7) + second / 125;
    cases.push_back ({ "one take, up to 8 ms into a word mastered, then the rest",
                       inOneTake,
                       inTurn ({ { 0, intoAWord }, { intoAWord, length } }),
                       { intoAWord } });

    for (const auto& [where, at] : { std::pair ("at a pause", pauseAfter (4)), std::pair ("mid-word", midWord) })
    {
        const auto softer = [at] (Studio& studio) { studio.chapter.adjustGain (0, at, -3.0); };
        const auto masterInTurn = inTurn ({ { at, length }, { 0, at } });

        // The change is made to the raw chapter and once more after mastering. Both measurements
        // then have a difference in level at the same join, and the raw figures are a fair limit
        // for the mastered ones.
        for (const auto& [which, change] :
             { std::pair (", the second made louder, ", louderFrom (at)),
               std::pair (", the first made softer, ", std::function<void (Studio&)> (softer)) })
            cases.push_back ({ std::string ("two masters") + which + where,
                               [=] (Studio& studio) { inOneTake (studio), change (studio); },
                               [=] (Studio& studio) { masterInTurn (studio), change (studio); },
                               { at } });
    }

    const auto withAnIntro = [&] (Studio& studio)
    {
        // The pause of the first reading serves here just as a length for the intro. Replacing the
        // empty range at 0 inserts it and moves the chapter back by that length, which puts the
        // join at pauseAfter (4).
        const auto intro = excerpt (ReadAloud (readings[4]).audio, 0, int (pauseAfter (4)));
        inOneTake (studio);
        masterAll (studio);
        const auto take = addTake (studio.chapter, writeWav (studio.scratch / "intro.wav", intro));
        studio.chapter.replaceRange (0, 0, take, 0, intro.getNumSamples(), false);
    };
    cases.push_back ({ "an intro before a mastered chapter", withAnIntro, pressAll, { pauseAfter (4) } });

    // The previous version kept a copy of the raw audio that followed a master in its take, just as it played.
    const auto savedByTheLastVersion = [&] (Studio& studio)
    {
        Studio earlier (speech);
        ASSERT_TRUE (masterRange (earlier.chapter, earlier.folder, {}, 0, midWord, earlier.error)) << earlier.error;
        const auto kept = static_cast<int> (std::llround (Chapter::keptAroundSeconds * second));
        // The range starts at the chapter's beginning, so the take is read from its sample 0:
        // midWord samples of master, then the stretch kept after it. The copy below overwrites
        // that stretch with raw speech.
        auto master = excerpt (readAudio (earlier.chapter.takes.back()->file), 0, int (midWord) + kept);
        master.copyFrom (0, int (midWord), speech, 0, int (midWord), kept);
        writeWav (studio.scratch / "take.wav", speech);
        writeWav (studio.scratch / "master.wav", master);

        // The first segment plays midWord samples of the master and the second goes on from
        // midWord in the raw take, so the chapter lines up with the reading sample for sample. The
        // text has no record of what the master was made from.
        const auto text = R"({ "rate": 44100.0, "channels": 1, "takes": [ "take.wav", "master.wav" ], "segments": [
            { "take": 1, "start": 0, "len": )"
                          + juce::String (midWord) + R"(, "mastered": true, "gain": 1.0 },
            { "take": 0, "start": )"
                          + juce::String (midWord) + R"(, "len": )" + juce::String (length - midWord)
                          + R"(, "mastered": false, "gain": 1.0 } ] })";
        ASSERT_TRUE (studio.chapter.fromJson (text, studio.scratch.folder, studio.error)) << studio.error;
    };
    cases.push_back ({ "beside a master saved by the last version", savedByTheLastVersion, pressAll, { midWord } });

    for (const auto& [name, makeChapter, master, joins] : cases)
    {
        SCOPED_TRACE (name);
        Studio studio;
        makeChapter (studio);
        // Copied before mastering replaces them: the raw sides of a join can be found again only
        // through these segments.
        const auto rawEdits = studio.chapter.segments;
        const auto before = readAll (studio.chapter);
        master (studio);
        const auto after = readAll (studio.chapter);

        for (const auto join : joins)
        {
            const auto mastered = soundOfJoin (studio.chapter, after, join);
            // Lends the chapter its raw segments while the raw audio is measured, then puts the
            // mastered ones back for the next join. The raw segments refer to takes by index,
            // which works as long as mastering leaves the earlier takes in place.
            const auto masteredEdits = std::exchange (studio.chapter.segments, rawEdits);
            const auto raw = soundOfJoin (studio.chapter, before, join);
            studio.chapter.segments = masteredEdits;

            SCOPED_TRACE ("the join at " + std::to_string (join) + ": raw " + raw.figures() + "; mastered "
                          + mastered.figures());
            // A raw burst of -4 dB counts as 0 and allows 3, while one of 2 dB allows 5. For the
            // dip the limit is a floor: raw at -6 dB, the mastered join may go down to -9.
            EXPECT_LE (mastered.burstDb, std::max (raw.burstDb, 0.0) + allowedDb);
            EXPECT_LE (mastered.stepRatio, std::max (raw.stepRatio, smoothStepRatio) * allowedRatio);
            EXPECT_GE (mastered.dipDb, raw.dipDb - allowedDb);
        }
    }
}
} // namespace
} // namespace bv::test

namespace bv::test
{
namespace
{
/** One step of an editing session: an edit, or a press of Master. */
struct Step
{
    // Lets the test pick out the edits alone, to build the same chapter without its presses.
    bool isPress;
    std::function<void (Studio&)> act;
};

// Steps are run on two studios: all of them in order on the case's own, and the edits alone,
// followed by one press, on the reference. Edits are laid at fixed positions, so the two chapters
// match only if the presses between edits leave every length as it was.
TEST (RecordedSpeech, InEveryOrderOfPressesAJoinSoundsAsTheOnePressMasterOfTheSameEdit)
{
    constexpr double allowedDb = 3.0, levelWithinDb = 2.0, smoothStepRatio = 2.0, stepAllowance = 1.5;
    constexpr int ms = second / 1000, settlingMs = 50, aroundMs = 400;

    const auto press = [] (SampleRange range) -> Step
    {
        return { true, [range] (Studio& studio)
                 {
                     // The end is cut to the chapter's length at the time of the press, which lets
                     // pressAll pass the largest number there is and fit a chapter of whatever
                     // length.
                     const auto end = std::min (range.end, studio.chapter.length());
                     ASSERT_TRUE (masterRawWithin (studio.chapter, studio.folder, {}, range.start, end, studio.error))
                         << studio.error;
                 } };
    };
    const auto pressAll = press ({ 0, std::numeric_limits<int64>::max() });

    // Two rooms of different noise, since a rule that compares samples may answer differently in each. A sanitizer
    // looks for what the code does with memory, which is the same in either, so there one room does.
    struct Room
    {
        const char* name;
        float level;
        // The first seed is for the chapter's reading, the second for the pickups and the intro,
        // so the noise on the two sides of a join is not the same.
        std::pair<int, int> seeds;
    };

    std::vector<Room> rooms { { "a noisier room", 0.0013f, { 11, 12 } } };

#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    rooms.push_back ({ "a quiet room", 0.0005f, { 5, 6 } });
#endif

    for (const auto& [room, roomLevel, seeds] : rooms)
    {
        const ReadAloud whole (readings[0], seeds.first, roomLevel);
        const auto& spans = whole.spans;
        const auto pauseAfter = [&] (std::size_t word) {
            return middleOf ({ spans[word].end, spans[word + 1].start });
        };

        // Two phrases and a word of it keep the table quick.
        const auto speech = excerpt (whole.audio, 0, int (spans[10].end + second / 2));
        const auto length = static_cast<int64> (speech.getNumSamples());
        const ReadAloud again (readings[0], seeds.second, roomLevel);

        const auto readAgain = [&] (SampleRange range)
        { return excerpt (again.audio, int (range.start + second / 50), int (range.length())); };

        const auto lay = [&] (SampleRange selection, SampleRange read, const char* name) -> Step
        {
            // The pickup's audio is cut when the step is made and kept in the step, so both
            // studios that run it get identical samples.
            return { false, [=, audio = readAgain (read)] (Studio& studio)
                     {
                         const auto take = addTake (studio.chapter, writeWav (studio.scratch / name, audio));
                         studio.chapter.replaceRange (selection.start, selection.end, take, 0, read.length(), false);
                     } };
        };
        const Step chapterAsRead { false, [&] (Studio& studio)
                                   { appendAudio (studio.chapter, studio.scratch / "take.wav", speech); } };

        struct Case
        {
            // The edit's name is the key under which its one-press reference is kept. Cases that
            // share a name must therefore have the same edits and differ in their presses alone.
            std::string edit, order;
            std::vector<Step> steps;
            std::vector<int64> joins;
        };

        std::vector<Case> cases;
        constexpr std::size_t word = 7;

        // Where a selection meets the word it cuts into, and where the narrator then reads from or up to.
        struct Boundary
        {
            const char* name;
            int64 at;
            bool inAWord;
        };

        // The position of the pause is a placeholder that is not read: where inAWord is false, the
        // code below takes a pause suited to the selection instead.
        std::vector<Boundary> boundaries { { "a pause", 0, false }, { "mid-word", middleOf (spans[word]), true } };

        for (const auto intoWordMs : { 1, 4, 8 })
            boundaries.push_back ({ intoWordMs == 1   ? "1 ms into a word"
                                    : intoWordMs == 4 ? "4 ms into a word"
                                                      : "8 ms into a word",
                                    onsetOf (whole, word) + intoWordMs * ms, true });

        for (const auto& boundary : boundaries)
        {
            // The pickup ends at the boundary, read up to the word; or starts there, the word read again.
            const auto ends = boundary.inAWord ? boundary.at : pauseAfter (9);
            const SampleRange endingSelection { pauseAfter (4), ends },
                endingRead { pauseAfter (4), boundary.inAWord ? spans[word].start : ends };
            // A pickup that starts inside a word reads that word from its beginning, so it is
            // longer than the selection it replaces, and what follows moves back.
            const auto starts = boundary.inAWord ? boundary.at : pauseAfter (4);
            const SampleRange startingSelection { starts, pauseAfter (9) },
                startingRead { boundary.inAWord ? spans[word].start : starts, pauseAfter (9) };

            for (const auto& [which, selection, read] :
                 { std::tuple ("ending at ", endingSelection, endingRead),
                   std::tuple ("starting at ", startingSelection, startingRead) })
            {
                // At a pause both selections run from the pause after word 4 to the one after word
                // 9, so this case would repeat the one before it.
                if (! boundary.inAWord && std::string (which) == "starting at ")
                    continue;

                // Where the pickup lies once it is laid. A selection from 1000 to 5000 replaced by
                // 3800 samples gives 1000 to 4800, and rest, the chapter's new length, is 200 less
                // than before.
                const SampleRange pickup { selection.start, selection.start + read.length() };
                const auto laid = lay (selection, read, "pickup.wav");
                const std::vector joins { pickup.start, pickup.end };
                const auto rest = length - selection.length() + read.length();
                const auto name = std::string ("a pickup ") + which + boundary.name + " in " + room;

                cases.push_back ({ name,
                                   "the pickup mastered first, then the rest",
                                   { chapterAsRead, laid, press (pickup), pressAll },
                                   joins });
                // Masters what lies before and after the pickup in two presses, which leaves the
                // pickup as the raw part between two masters for the last one.
                cases.push_back (
                    { name,
                      "the rest mastered first, then the pickup",
                      { chapterAsRead, laid, press ({ 0, pickup.start }), press ({ pickup.end, rest }), pressAll },
                      joins });
            }

            // A first pickup mastered, then a second laid right after it, from where the first stopped.
            const auto firstEnds = boundary.inAWord ? boundary.at : pauseAfter (6);
            const SampleRange firstSelection { pauseAfter (4), firstEnds },
                firstRead { pauseAfter (4), boundary.inAWord ? spans[word].start : firstEnds };
            const auto meeting = firstSelection.start + firstRead.length();
            const SampleRange secondRead { boundary.inAWord ? spans[word].start : firstEnds, pauseAfter (9) };
            // The chapter has already moved by the time the second pickup is laid. If the first
            // replaced 1000 to 3000 with 1800 samples, they meet at 2800, and a pause that was at
            // 5000 is now at 2800 + 5000 - 3000 = 4800.
            const SampleRange secondSelection { meeting, meeting + pauseAfter (9) - firstEnds };

            cases.push_back (
                { std::string ("a second pickup beside a mastered one, at ") + boundary.name + " in " + room,
                  "the chapter, the first and the second mastered in turn",
                  { chapterAsRead, pressAll, lay (firstSelection, firstRead, "first.wav"), pressAll,
                    lay (secondSelection, secondRead, "second.wav"), pressAll },
                  { meeting, meeting + secondRead.length() } });
        }

        const auto intro = excerpt (ReadAloud (readings[4], seeds.second, roomLevel).audio, 0, int (pauseAfter (4)));
        const Step introLaid { false, [&] (Studio& studio)
                               {
                                   const auto take =
                                       addTake (studio.chapter, writeWav (studio.scratch / "intro.wav", intro));
                                   studio.chapter.replaceRange (0, 0, take, 0, intro.getNumSamples(), false);
                               } };
        const auto introLength = static_cast<int64> (intro.getNumSamples());

        cases.push_back ({ std::string ("an intro in ") + room,
                           "the intro mastered first, then the rest",
                           { chapterAsRead, introLaid, press ({ 0, introLength }), pressAll },
                           { introLength } });
        cases.push_back ({ std::string ("an intro in ") + room,
                           "the rest mastered first, then the intro",
                           { chapterAsRead, introLaid, press ({ introLength, introLength + length }), pressAll },
                           { introLength } });

        // The same edit mastered in one press, once for all the orders that make it.
        struct OnePress
        {
            // The studio is kept along with the audio, since measuring a join reads the files of
            // its takes again.
            Studio studio;
            std::vector<Segment> rawEdits;
            Audio raw, reference;
        };

        std::map<std::string, std::unique_ptr<OnePress>> onePresses;

        for (const auto& [edit, order, steps, joins] : cases)
        {
            SCOPED_TRACE (edit + ", " + order);
            Studio studio;
            // A reference into the map, where a new name starts as null, so that filling it in
            // below stores the result for the other orders of the same edit.
            auto& once = onePresses[edit];

            if (once == nullptr)
            {
                once = std::make_unique<OnePress>();

                for (const auto& step : steps)
                    if (! step.isPress)
                        step.act (once->studio);

                once->rawEdits = once->studio.chapter.segments;
                once->raw = readAll (once->studio.chapter);
                pressAll.act (once->studio);
                once->reference = readAll (once->studio.chapter);
            }

            for (const auto& step : steps)
                step.act (studio);

            auto& onePress = once->studio;
            const auto& [rawEdits, raw, reference] = std::tie (once->rawEdits, once->raw, once->reference);
            const auto played = readAll (studio.chapter);
            // The joins and the levels are compared at equal positions, which means nothing unless
            // both chapters are equally long.
            ASSERT_EQ (played.getNumSamples(), reference.getNumSamples());

            for (const auto join : joins)
            {
                const auto atJoin = static_cast<int> (join);
                const auto mastered = soundOfJoin (studio.chapter, played, join);
                const auto inOnePress = soundOfJoin (onePress.chapter, reference, join);
                // The raw segments are copied in, not moved, as they are needed again for the next
                // join and for other orders of this edit.
                const auto masteredEdits = std::exchange (onePress.chapter.segments, rawEdits);
                const auto before = soundOfJoin (onePress.chapter, raw, join);
                onePress.chapter.segments = masteredEdits;

                const auto levelDifferenceDb = [&] (int from, int to)
                {
                    // Both ends are held within the audio, so a join less than 400 ms from an end
                    // is compared over a shorter stretch.
                    const auto start = std::clamp (atJoin + from * ms, 0, played.getNumSamples());
                    const auto count = std::clamp (atJoin + to * ms, 0, played.getNumSamples()) - start;
                    return rmsDbOf (played, start, count) - rmsDbOf (reference, start, count);
                };
                // Leaves out the 50 ms on either side of the join, where fades may differ, and
                // compares the levels that the two masters settle at.
                const auto beforeDb = levelDifferenceDb (-aroundMs, -settlingMs);
                const auto afterDb = levelDifferenceDb (settlingMs, aroundMs);

                SCOPED_TRACE ("the join at " + std::to_string (join) + ": raw " + before.figures() + "; one press "
                              + inOnePress.figures() + "; these presses " + mastered.figures()
                              + juce::String::formatted ("; level %+.1f dB before, %+.1f dB after", beforeDb, afterDb)
                                    .toStdString());
                // The burst is held against the one press, the step against the raw edit, and the
                // dip against the deeper of the two. With a raw dip of -2 dB and one of -5 in one
                // press, these presses may reach -8.
                EXPECT_LE (mastered.burstDb, std::max (inOnePress.burstDb, 0.0) + allowedDb);
                EXPECT_LE (mastered.stepRatio, std::max (before.stepRatio, smoothStepRatio) * stepAllowance);
                EXPECT_GE (mastered.dipDb, std::min (before.dipDb, inOnePress.dipDb) - allowedDb);
                EXPECT_LE (std::abs (beforeDb), levelWithinDb);
                EXPECT_LE (std::abs (afterDb), levelWithinDb);
            }
        }
    }
}
} // namespace
} // namespace bv::test
