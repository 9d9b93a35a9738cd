#include "selftest/Groups.h"

#include "operations/Measurement.h"
#include "operations/RoomTone.h"
#include "selftest/fixtures/Exported.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// An export pads its ends with room tone from the middle of the chapter. This chapter has a breath just there, and
// none of it may reach the padding, where ACX would reject the file for it.

namespace bv::selftest
{
namespace
{
constexpr int chapterLength = samplesIn (24.0);
constexpr int breathLength = samplesIn (0.03);
constexpr float breathLevel = 0.0158f; // -36 dB
constexpr float roomAmplitude = 0.0005f;

// ACX's limits are written out here, so that the program's own table of them is under test too.
constexpr double floorLimitDb = -60.0;
constexpr double breathLimitDb = -50.0;

/** Room noise, with a tone for speech between each pair of times in seconds. */
Samples reading (Noise& noise, int length, std::initializer_list<std::pair<double, double>> speech)
{
    return byTime (length,
                   [&] (double t)
                   {
                       const auto speaking = std::ranges::any_of (speech, [t] (auto times)
                                                                  { return times.first < t && t < times.second; });
                       return roomAmplitude * noise.nextFloat() + (speaking ? 0.12 * sineAt (180.0, t) : 0.0);
                   });
}

/** The envelope is a function of the fraction of the breath that has passed. */
template <typename Envelope>
void addBreath (Samples& samples, Noise& noise, int start, Envelope envelope)
{
    for (int i = 0; i < breathLength; ++i)
        samples[static_cast<std::size_t> (start + i)] +=
            breathLevel * envelope (static_cast<float> (i) / breathLength) * noise.nextFloat();
}

void roomToneAtTheBreath (Report& report, const Chapter& chapter)
{
    constexpr int length = samplesIn (3.0);
    juce::AudioBuffer<float> buffer;

    if (! report.check (makeRoomTone (chapter, length, buffer, chapter.length() / 2)
                            && buffer.getNumSamples() == length,
                        "room tone is found in the pauses"))
        return;

    const SampleView tone (buffer.getReadPointer (0), length);
    const auto peakDb = gainDb (peakOf (tone), acx::unmeasuredDb);
    report.check (peakDb < breathLimitDb, "and not one sample of it is the breath: peak {:.1f} dB", peakDb);
    report.check (rmsDb (tone) < floorLimitDb, "its level is a noise floor ACX will accept: {:.1f} dB", rmsDb (tone));
}

/** The tail is padded by 1.5 s (3.5 s asked for, 2 s after the last speech) and faded out over its last 110 ms, so
    the second before that fade is padding and nothing else.
*/
SampleView paddingIn (SampleView exported)
{
    constexpr int fadeLength = samplesIn (0.11);
    return slice (exported, std::ssize (exported) - fadeLength - oneSecond, oneSecond);
}

/** Room tone never peaks above the room's RMS level, and noise reaches it. Digital silence lies far below, and the
    room itself, which peaks at its amplitude, 5 dB above.
*/
bool isTheRoomsTone (SampleView padding)
{
    constexpr double fewDb = 3.0;
    const auto roomRmsDb = gainDb (roomAmplitude / Noise::peakOverRms);
    return ! padding.empty() && isWithin (gainDb (peakOf (padding), acx::unmeasuredDb), roomRmsDb, fewDb);
}

void exportedPadding (Report& report, const Chapter& chapter, const juce::File& target)
{
    const Exported exported (chapter, target, { .format = ExportSettings::wav24, .head = 0.75, .tail = 3.5 });

    if (! report.check (exported.written,
                        exported.written ? "the chapter exports" : "it did not export: " + exported.error))
        return;

    const auto& file = exported.result;
    const auto head = file.headSeconds;
    const auto tail = file.tailSeconds;
    report.check (head > 0.0 && tail > 0.0, "the written file is measured at both ends: head {:.2f} s, tail {:.2f} s",
                  head, tail);
    report.check (head >= 0.45 && head <= 1.05, "the head is the length ACX asks for (0.5 to 1 s): {:.2f} s", head);
    report.check (tail >= 0.95 && tail <= 5.05, "and the tail (1 to 5 s): {:.2f} s", tail);
    report.check (file.headRmsDb <= floorLimitDb, "the head's noise floor is one ACX accepts: {:.1f} dB",
                  file.headRmsDb);
    report.check (file.tailRmsDb <= floorLimitDb, "and the tail's: {:.1f} dB", file.tailRmsDb);
    report.check (file.tailPeakDb <= breathLimitDb, "no single sample in the tail is the breath: peak {:.1f} dB",
                  file.tailPeakDb);
    report.check (file.headPeakDb <= breathLimitDb, "nor in the head: peak {:.1f} dB", file.headPeakDb);

    const auto samples = readBack (report, target);
    const auto isRoomTone = samples.has_value() && isTheRoomsTone (paddingIn (*samples));
    report.check (acx::headAndTailPass (file) && isRoomTone, "so the padding passes as a whole");
}

void aBreathLeftInATail (Report& report, Noise& noise, const juce::File& dirty)
{
    auto samples = reading (noise, samplesIn (8.0), { { 1.0, 5.0 } });
    addBreath (samples, noise, samplesIn (6.5), [] (float) { return 1.0f; });

    if (! writeTake (report, dirty, samples, WavEncoding::pcm24))
        return;

    AcxResult file;
    measureHeadAndTail (dirty, file);
    report.check (file.tailPeakDb > breathLimitDb, "a breath left in a tail IS seen: peak {:.1f} dB", file.tailPeakDb);
    report.check (! acx::headAndTailPass (file),
                  "and the file is failed for it, which is what the real one should have done");
}
} // namespace

void cleanHeadAndTail (Report& report)
{
    const ScratchFolder scratch ("bv-headtail");
    Noise noise (20261011);
    auto samples = reading (noise, chapterLength, { { 1.0, 6.0 }, { 9.0, 11.0 }, { 17.0, 22.0 } });
    addBreath (samples, noise, chapterLength / 2,
               [] (float passed) { return std::sin (juce::MathConstants<float>::pi * passed); });

    if (! report.require (writeWav (scratch / "source.wav", samples, WavEncoding::pcm24),
                          "could not write the test audio"))
        return;

    Chapter chapter;
    appendTake (report, chapter, scratch / "source.wav");
    report.check (chapter.length() == chapterLength, "the test chapter is built");

    roomToneAtTheBreath (report, chapter);
    exportedPadding (report, chapter, scratch / "chapter.wav");
    aBreathLeftInATail (report, noise, scratch / "dirty.wav");
}
} // namespace bv::selftest
