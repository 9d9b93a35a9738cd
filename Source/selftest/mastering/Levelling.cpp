/*
 * Masters synthetic recordings and measures the chapter afterwards, to see that the voice reaches
 * its level while the room noise stays down. One test masters a three-second pickup as a range;
 * the other masters whole chapters that open with pauses of growing length, measuring the pause
 * and the speech apart. The noise has fixed seeds, so each run starts from the same audio.
 * Mastering changes the chapter itself, so anything wanted from the raw audio has to be measured
 * first.
 */
#include "selftest/Groups.h"

#include "operations/Mastering.h"
#include "operations/Measurement.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// A master must bring the voice to its target however little of it there is, and must not bring the room up with it.

namespace bv::selftest
{
namespace
{
constexpr double roomDb = -55.0;

/** Three seconds of faint noise that breathes at the pace of syllables. */
Samples quietPickup()
{
    Noise noise (1234);
    // The envelope swings between 0.1 and 1.0, so the noise fades but never stops completely.
    return byTime (samplesIn (3.0),
                   [&] (double t) { return noise.nextFloat() * 0.018 * (0.55 + 0.45 * sineAt (3.5, t)); });
}

/** Room noise alone, then a minute of speech in phrases over the same room. */
Samples speechAfterAPause (double pauseSeconds)
{
    constexpr double speechAmplitude = 0.08680817527473284 * 1.8;
    // Uniform noise has an RMS of its peak divided by the square root of 3, hence the factor: -55
    // dB is an RMS of about 0.00178 and needs a peak of about 0.0031.
    const auto roomAmplitude = std::sqrt (3.0) * std::pow (10.0, roomDb / 20.0);
    const auto pauseLength = samplesIn (pauseSeconds);
    Noise noise (24601);

    const auto speechAt = [&] (double t)
    {
        // The slow sine cuts phrases out of a 6.25 s cycle, about 3.7 s of speech and 2.5 s of
        // room, and the faster one shapes syllables within them.
        const auto envelope = sineAt (0.16, t) > -0.3 ? 0.5 + 0.5 * sineAt (3.3, t) : 0.0;
        return speechAmplitude * envelope * noise.nextDouble();
    };

    const auto sampleAt = [&] (int i)
    {
        // The speech clock starts where the pause ends, so its phrases fall in the same places
        // whatever the pause. Kept apart from the next line so that the two noise draws happen in
        // a fixed order.
        const auto speech = i < pauseLength ? 0.0 : speechAt ((i - pauseLength) / fixtureRate);
        return speech + roomAmplitude * noise.nextDouble();
    };

    return bySample (pauseLength + samplesIn (60.0), sampleAt);
}

void checkLevelsAfterAPause (Report& report, const Chapter& chapter, const AcxResult& result, double pauseSeconds)
{
    // Stops a quarter of a second before the speech, so that its onset is not counted as room
    // tone; the shortest pause still leaves 0.25 s to measure.
    const auto toneDb = rmsDb (played (chapter, 0, samplesIn (pauseSeconds - 0.25)));
    report.check (toneDb <= roomDb + 1.0,
                  "after a {:.1f} s opening pause the room tone comes out at {:.1f} dB, no louder than the {:.1f} it "
                  "went in at",
                  pauseSeconds, toneDb, roomDb);

    // Starts 20 s into the speech and ends 10 s before its end, which keeps both the start and the
    // finish out of the reading.
    const auto voiceDb = rmsDb (played (chapter, samplesIn (pauseSeconds + 20.0), samplesIn (30.0)));
    report.check (isWithin (voiceDb, -20.5, 3.0),
                  "the voice after it sits at {:.1f} dB, on target, however long the pause was", voiceDb);

    // Silence lowers the average of the file: after a 60 s pause, speech is only half of it, which
    // costs about 3 dB, and after 120 s a third, about 4.8 dB. The range is therefore asked of the
    // shorter pauses only.
    if (pauseSeconds <= 30.0)
        report.check (result.rmsDb >= -23.0 && result.rmsDb <= -18.0,
                      "and the file measures {:.1f} dB RMS, inside ACX's -23 to -18", result.rmsDb);
    else
        report.check (result.rmsDb < -21.0,
                      "and with {} s of dead air at the top the file average is dragged to {:.1f} dB, which is the "
                      "honest answer rather than a lifted room",
                      pauseSeconds, result.rmsDb);
}

void masterAfterAPause (Report& report, double pauseSeconds)
{
    const ScratchFolder scratch ("bv-swell");
    const auto file = scratch / fillIn ("pause{}.wav", { pauseSeconds });
    const auto written = writeWav (file, speechAfterAPause (pauseSeconds), WavEncoding::pcm24);
    Chapter chapter;

    if (! report.require (written, "could not write the test audio") || ! appendTake (report, chapter, file))
        return;

    AcxResult result;
    juce::String error;
    // Runs in a statement of its own so that error is filled in before the message below is put
    // together.
    const auto mastered = masterChapter (chapter, scratch.folder, MasterSettings(), result, error);

    if (report.require (mastered, "the chapter masters: " + error))
        checkLevelsAfterAPause (report, chapter, result, pauseSeconds);
}
} // namespace

void pickupMastering (Report& report)
{
    const ScratchFolder scratch ("bv-pickup");
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "raw.wav", quietPickup(), WavEncoding::pcm24))
        return;

    const MasterSettings settings;
    juce::String error;
    // Has to come before masterRange(), as the same chapter is measured again afterwards.
    const auto rawDb = measureChapter (chapter).rmsDb;
    const auto mastered = masterRange (chapter, scratch.folder, settings, 0, chapter.length(), error);

    if (! report.check (mastered, "a three-second pickup masters: {}", yesOr (mastered, error)))
        return;

    const auto masteredDb = measureChapter (chapter).rmsDb;
    report.check (rawDb < -30.0, "the raw pickup starts well below target at {:.1f} dB", rawDb);
    report.check (isWithin (masteredDb, settings.target, 3.0),
                  "and the seeded level stage lands it at {:.1f} dB, against a target of {:.1f}", masteredDb,
                  settings.target);
    report.check (isAllMastered (chapter), "and the segment is flagged mastered");
}

void openingPause (Report& report)
{
    // The first four pauses take the branch that expects the file inside the range, the last two
    // the branch that expects a lowered average.
    for (const auto pauseSeconds : { 0.5, 2.0, 10.0, 30.0, 60.0, 120.0 })
        masterAfterAPause (report, pauseSeconds);
}
} // namespace bv::selftest
