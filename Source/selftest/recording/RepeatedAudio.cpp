/*
 * Measures how much of a wav repeats from one device period to the next, on files made for the
 * purpose. A clean voice is built first; the repeated and the tiny file are cut from that same
 * voice, so what sets them apart is the repeats or the length and nothing in the sound. All four
 * files must be written before the first measurement.
 */
#include "selftest/Groups.h"

#include "operations/RepeatedAudio.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

namespace bv::selftest
{
namespace
{
// Both the length of the stretches that are doubled and, by default, the period that is looked
// for.
constexpr int devicePeriod = 480;
constexpr int takeLength = samplesIn (12.0);

/** A pitched voice, which nearly repeats itself, over the hiss that keeps a real recording from ever doing so. */
Samples cleanVoice()
{
    Noise hiss (20261005);
    const auto voice = [] (double t) { return (0.35 + 0.65 * std::abs (sineAt (2.3, t))) * harmonicsAt (118.0, t, 6); };
    return byTime (takeLength, [&] (double t) { return 0.0004 * hiss.nextDouble() + 0.25 * voice (t); });
}

Samples withEveryEighthPeriodTwice (SampleView clean)
{
    Samples repeated;

    // Whole periods only: 529200 samples hold 1102 of 480, and the last 240 are dropped. 137 of
    // the 1102 are doubled, giving 1239 periods and 1238 joins, so about 11% of the joins repeat.
    for (int number = 1; number <= takeLength / devicePeriod; ++number)
    {
        const auto period = slice (clean, (number - 1) * devicePeriod, devicePeriod);

        for (int copies = number % 8 == 0 ? 2 : 1; copies > 0; --copies)
            repeated.insert (repeated.end(), period.begin(), period.end());
    }

    return repeated;
}

/** A file that cannot be examined also measures 0, which here would pass for a clean one. */
double percentRepeated (Report& report, const juce::File& file, int period = devicePeriod)
{
    juce::String error;
    const auto fraction = repeatedAudioFraction (file, period, error);
    report.require (error.isEmpty(), error);
    return 100.0 * fraction;
}
} // namespace

void repeatedAudio (Report& report)
{
    constexpr double negligiblePercent = 0.5;

    const ScratchFolder scratch ("bv-repeat");
    const auto clean = scratch / "clean.wav", repeated = scratch / "repeated.wav";
    const auto silence = scratch / "silence.wav", tiny = scratch / "tiny.wav";
    const auto voice = cleanVoice();

    if (! writeTake (report, clean, voice, WavEncoding::pcm24)
        || ! writeTake (report, repeated, withEveryEighthPeriodTwice (voice), WavEncoding::pcm24)
        || ! writeTake (report, silence, constant (takeLength, 0.0f), WavEncoding::pcm24)
        || ! writeTake (report, tiny, slice (voice, 0, devicePeriod), WavEncoding::pcm24))
        return;

    const auto inClean = percentRepeated (report, clean);
    report.check (inClean < negligiblePercent, "a real recording reports no repeats ({:.2f}%)", inClean);

    const auto inRepeated = percentRepeated (report, repeated);
    report.check (inRepeated > 5.0, "and a take with one period in eight repeated is caught ({:.1f}% of the joins)",
                  inRepeated);

    // The copies lie 480 samples apart, so at 441 neighbouring stretches do not line up with them.
    const auto atWrongPeriod = percentRepeated (report, repeated, 441);
    report.check (atWrongPeriod < negligiblePercent,
                  "while looking at the wrong period finds nothing ({:.2f}%), so the test is specific to the device "
                  "rather than to the audio",
                  atWrongPeriod);

    report.check (percentRepeated (report, silence) < negligiblePercent,
                  "a silent take is not reported, because silence really is the same from one period to the next");
    // One period has no neighbour to be compared with.
    report.check (percentRepeated (report, tiny) == 0.0, "a take shorter than a few periods is left alone");
}
} // namespace bv::selftest
