/*
 * Feeds synthetic readings to the ACX monitor and checks the noise floor it reports. A Reading
 * couples one seeded noise generator to one monitor, and its chained hear() calls append stretches
 * of sound, so the order of the calls is the order of the audio. floorOfReading() builds thirty
 * phrases with pauses set by a schedule, and the checks differ in that schedule, in DC offset or
 * in length.
 */
#include "selftest/Groups.h"

#include "dsp/AcxMonitor.h"
#include "selftest/fixtures/Measures.h"

// The floor is the quietest half second, less digital silence and any DC offset, because that is how the file will be
// measured when it is submitted.

namespace bv::selftest
{
namespace
{
constexpr double speechRms = 0.1;
constexpr double roomDb = -62.0, roomRms = 0.00079;
// As a level in decibels this becomes pow (10, -inf) = 0, so hear() is given an RMS of exactly
// zero.
constexpr double digitalSilenceDb = -std::numeric_limits<double>::infinity();

/** A monitor that is fed noise from one generator. */
class Reading
{
public:
    explicit Reading (int seed) : noise (seed) { monitor.prepare (fixtureRate); }

    Reading& hear (double seconds, double rmsLevel, double offset = 0.0)
    {
        for (int i = 0; i < samplesIn (seconds); ++i)
        {
            // At zero RMS the sample is the bare offset and the generator is not advanced, which
            // gives true digital silence rather than very quiet noise.
            const auto sample = offset + (rmsLevel > 0.0 ? noise.nextDouble() * rmsLevel * Noise::peakOverRms : 0.0);
            monitor.process (sample * sample, std::abs (sample), sample);
        }

        return *this;
    }

    double floorDb() const { return monitor.floorDb(); }

private:
    Noise noise;
    strip::AcxMonitor monitor;
};

/** The floor of thirty phrases, each followed by a second's pause at the level that the schedule gives for it. */
double floorOfReading (double (*pauseLevelDb) (int))
{
    Reading reading (20261024);

    // Thirty rounds of 2.2 s make 66 s of audio. A pause level of -62 dB becomes an RMS of about
    // 0.00079.
    for (int phrase = 0; phrase < 30; ++phrase)
        reading.hear (1.2, speechRms).hear (1.0, std::pow (10.0, pauseLevelDb (phrase) / 20.0));

    return reading.floorDb();
}

void checkWhichPauseCounts (Report& report)
{
    const auto steadyRoomTone = floorOfReading ([] (int) { return roomDb; });
    report.check (isWithin (steadyRoomTone, roomDb, 1.5), "a reading with room tone at -62 reports -62: {:.1f} dB",
                  steadyRoomTone);

    const auto alternatingRoomTone = floorOfReading ([] (int pause) { return pause % 2 == 0 ? -65.0 : -55.0; });
    report.check (isWithin (alternatingRoomTone, -65.0, 1.5),
                  "room tone alternating -65 and -55 reports the quiet one, as ACX Check does: {:.1f} dB",
                  alternatingRoomTone);
    // A mean of the two levels would be -60 in decibels, or about -57.6 in power, so either kind
    // of averaging fails this limit.
    report.check (alternatingRoomTone < -62.0,
                  "and not their average, which is the answer this program gave for a week and which no other tool "
                  "agrees with");

    const auto gatedPauses = floorOfReading ([] (int pause) { return pause == 7 || pause == 15 ? -95.0 : roomDb; });
    report.check (gatedPauses < -90.0,
                  "a pause the gate took down to -95 is reported as -95, because that is the quietest half second in "
                  "the file and that is what ACX Check will say about it: {:.1f} dB",
                  gatedPauses);

    // Six of the thirty pauses, numbers 0, 5, 10, 15, 20 and 25, are silent.
    const auto silentGaps = floorOfReading ([] (int pause) { return pause % 5 == 0 ? digitalSilenceDb : roomDb; });
    report.check (
        isWithin (silentGaps, roomDb, 1.5),
        "but a gap of pure digital silence, from an edit, is skipped rather than reported as a floor of minus "
        "infinity: {:.1f} dB",
        silentGaps);
}
} // namespace

void theNoiseFloorMatchesAcxCheck (Report& report)
{
    checkWhichPauseCounts (report);

    // An offset of 0.01 is -40 dB by itself, 22 dB above the noise, so a floor that still
    // contained it would miss the tolerance by far.
    const auto withOffset = Reading (5).hear (12.0, roomRms, 0.01).floorDb();
    report.check (
        isWithin (withOffset, roomDb, 2.0),
        "and a DC offset is high-passed out before the floor is taken, as acx-check.ny does at 10 Hz: {:.1f} dB",
        withOffset);

    // At 0.45 s no half-second window ever fills. The wide limits only ask for a finite, plausible
    // level, with the lower one ruling out minus infinity.
    const auto tooShort = Reading (9).hear (0.45, roomRms).floorDb();
    report.check (
        tooShort > -200.0 && tooShort < -40.0,
        "and audio too short for a half-second window reports the quietest block rather than nothing: {:.1f} dB",
        tooShort);
}
} // namespace bv::selftest
