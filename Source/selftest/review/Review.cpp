/*
 * Supplies the tone that the tests of this group record or write to disk, and runs those tests one
 * after another in a shared scratch folder.
 */
#include "selftest/review/Review.h"

#include "selftest/Groups.h"

namespace bv::selftest
{
namespace
{
constexpr double toneHz = 220.0;
constexpr double toneLevel = 0.2;
} // namespace

juce::File writeToneWav (Report& report, const juce::File& file, double seconds, double rate)
{
    writeTake (report, file, sine (samplesIn (seconds, rate), toneHz, toneLevel, rate), WavEncoding::pcm24, rate);
    return file;
}

void feedSine (FakeDevice& device, double seconds)
{
    const auto rate = device.shape.rate;
    // The division drops any part block: with blocks of 512, one second at 44.1 kHz gives 86
    // blocks, or 44032 samples.
    device.run (samplesIn (seconds, rate) / device.shape.blockSize,
                { [rate] (int i) { return toneLevel * sineAt (toneHz, i / rate); } });
}

void fixesOfNov12 (Report& report)
{
    const ScratchFolder scratch ("bv-nov12");
    savingRenderedAudio (report, scratch);
    refusedTakes (report, scratch);
    crashedSessions (report, scratch);
    changingDevices (report, scratch);
    keysWhileBusy (report);
}
} // namespace bv::selftest
