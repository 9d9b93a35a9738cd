#include "selftest/Groups.h"

#include "operations/RoomTone.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

#include <algorithm>
#include <numeric>

namespace bv::selftest
{
namespace
{
constexpr float roomAmplitude = 0.002f;

/** Six seconds of a quiet room, with loud noise in the third. */
Samples roomWithOneLoudSecond()
{
    Noise noise (99);
    const auto isLoud = [] (int i) { return i > samplesIn (2.0) && i < samplesIn (3.0); };
    return bySample (samplesIn (6.0), [&] (int i) { return noise.nextFloat() * (isLoud (i) ? 0.2f : roomAmplitude); });
}

/** Thirty seconds of a voice that speaks for 1.6 s in every 3, over a steady room. */
Samples voiceWithPauses()
{
    Noise room (5150);
    const auto voice = [] (double t) { return std::fmod (t, 3.0) < 1.6 ? harmonicsAt (150.0, t) : 0.0; };
    return byTime (samplesIn (30.0), [&] (double t) { return 0.2 * voice (t) + 0.0025 * room.nextDouble(); });
}

/** Neither the old audio nor silence would repeat, wander or click, so the tone must be told from both. Its peaks
    are held to the room's RMS level, which leaves it some 10 dB under the room.
*/
bool isFreshToneOfTheSameRoom (SampleView tone, SampleView room)
{
    const auto underTheRoomDb = rmsDb (room) - rmsDb (tone);
    return largestDifference (tone, room) > roomAmplitude / 2 && underTheRoomDb > 0.0 && underTheRoomDb < 20.0;
}

double correlationAtLag (SampleView samples, int lag)
{
    const auto later = slice (samples, lag, std::ssize (samples));
    const auto earlier = samples.first (later.size());
    const auto together = std::inner_product (earlier.begin(), earlier.end(), later.begin(), 0.0);
    const auto alone = std::inner_product (earlier.begin(), earlier.end(), earlier.begin(), 0.0);
    return alone > 0.0 ? std::abs (together / alone) : 0.0;
}

double levelSpreadDb (SampleView samples)
{
    const auto [quietest, loudest] = std::ranges::minmax (blockLevelsDb (samples, samplesIn (0.1)));
    return loudest - quietest;
}

constexpr int flutterBlocksPerSecond = 200;

/** How far in dB each 5 ms of the tone lies from their mean, leaving out half a second at each end. */
Samples levelMovementDb (SampleView tone)
{
    constexpr int margin = flutterBlocksPerSecond / 2;
    const auto all = blockLevelsDb (tone, samplesIn (1.0) / flutterBlocksPerSecond);
    const auto inner = slice (all, margin, std::ssize (all) - 2 * margin);
    const auto mean = std::accumulate (inner.begin(), inner.end(), 0.0) / static_cast<double> (inner.size());
    return bySample (static_cast<int> (inner.size()), [&] (int i) { return inner[i] - mean; });
}
} // namespace

void roomTone (Report& report)
{
    constexpr int length = samplesIn (2.0);
    const ScratchFolder scratch ("bv-tone");
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "noise.wav", roomWithOneLoudSecond(), WavEncoding::pcm24))
        return;

    juce::String error;
    const auto lengthBefore = chapter.length();
    const auto room = played (chapter, 0, length);
    const auto laid = insertRoomTone (chapter, scratch.folder, 0, length, error);
    const auto tone = played (chapter, 0, length);

    // Laid over the range, not inserted before it: everything after the range stays where it was.
    const auto laidOver = laid && chapter.length() == lengthBefore;

    if (! report.check (laidOver && isFreshToneOfTheSameRoom (tone, room), "room tone can be laid in: {}",
                        yesOr (laid, error)))
        return;

    const auto correlation = correlationAtLag (tone, samplesIn (0.5));
    const auto spreadDb = levelSpreadDb (tone);
    const auto step = largestStep (tone);
    report.check (correlation < 0.2, "and it does not repeat: correlation at a half-second lag is {:.3f}", correlation);
    report.check (spreadDb < 8.0, "and it does not wander: level spread is {:.1f} dB", spreadDb);
    report.check (step < 0.05, "and no sample-to-sample step big enough to click ({:.4f})", step);
}

void roomToneHasNoFlutter (Report& report)
{
    constexpr int length = samplesIn (6.0);
    constexpr double grainRateHz = 8.0;

    const ScratchFolder scratch ("bv-tone");
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "take.wav", voiceWithPauses(), WavEncoding::float32))
        return;

    juce::AudioBuffer<float> audio;
    const auto made = makeRoomTone (chapter, length, audio, chapter.length() / 2);

    if (! report.check (made && audio.getNumSamples() == length, "room tone is generated from the pauses"))
        return;

    const SampleView tone (audio.getReadPointer (0), length);
    const auto movementDb = levelMovementDb (tone);
    const auto wobbleDb = amplitudeAt (movementDb, grainRateHz, flutterBlocksPerSecond);
    const auto peak = peakOf (tone);
    report.check (rms (movementDb) < 1.0,
                  "its level holds steady: {:.2f} dB of movement, where the Hann window gave 1.15", rms (movementDb));
    report.check (wobbleDb < 0.25, "and none of what is left sits at the grain rate: {:.3f} dB at {} Hz", wobbleDb,
                  grainRateHz);
    report.check (peak > 0.0002 && peak < 0.05, "and it is still room tone: peak {:.5f}", peak);
}
} // namespace bv::selftest
