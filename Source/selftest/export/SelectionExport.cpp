/*
 * Exports parts of a one-take chapter and compares the written files with what the chapter plays.
 * One chapter is built in a scratch folder and shared by three cases: a selection with raised
 * gain, an empty range and a range that runs past the end. The first case changes the chapter's
 * gain and leaves it changed, which the later two can bear because they look only at refusal and
 * length.
 */
#include "selftest/Groups.h"

#include "operations/Export.h"
#include "platform/AudioReaders.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

namespace bv::selftest
{
namespace
{
constexpr int takeLength = samplesIn (6.0);
// 1.75 s from the middle of the take, so there is untouched audio on both sides and an export with
// a wrong start or end shows up.
constexpr SampleRange selection { samplesIn (1.5), samplesIn (3.25) };

Samples steadyVoice()
{
    Noise hiss (20261007);
    return byTime (takeLength, [&] (double t) { return 0.3 * harmonicsAt (131.0, t) + 0.0005 * hiss.nextDouble(); });
}

/** How much louder the clip is than the take, away from its ends, where the change of gain is faded in and out. */
double liftOverTheTakeDb (SampleView clip, SampleView take)
{
    // Trimming 0.25 s from each end leaves 1.25 s to measure. The clip starts at zero where the
    // take starts at selection.start, so both slices cover the same moment of the voice.
    constexpr int margin = samplesIn (0.25);
    const auto length = selection.length() - 2 * margin;
    return gainDb (rms (slice (clip, margin, length)) / rms (slice (take, selection.start + margin, length)));
}

void exportingALiftedSelection (Report& report, Chapter& chapter, SampleView take, const juce::File& file)
{
    // One step of a 24-bit sample on a scale of -1 to 1 is 2 to the power -23. The tiny addition
    // keeps a difference of exactly one step from failing through rounding.
    constexpr double oneStepOf24Bits = 0x1p-23 + 1.0e-9;

    juce::String error;
    // The gain has to be in place before the export. The returned figure, not the 4.0 asked for,
    // is what the measured lift is held to below.
    const auto carriedDb = chapter.adjustGain (selection.start, selection.end, 4.0);
    const auto exported = exportRange (chapter, selection.start, selection.end, file, error);

    if (! report.check (exported, "the selection exports: {}", yesOr (exported, error)))
        return;

    const auto reader = openAudioFile (file);

    if (! report.check (reader != nullptr, "and the file that came out can be read back"))
        return;

    const auto clip = samplesOf (*reader);
    report.check (std::ssize (clip) == selection.length(),
                  "it is exactly as long as the selection, with nothing added at either end: {} of {}", clip.size(),
                  selection.length());
    report.check (isWithin (reader->sampleRate, chapter.rate, 1.0), "and at the chapter's own rate");

    // The clip is compared with the chapter's playback, which includes the fades at the ends of
    // the gain change, so no margin is needed here.
    const auto worst = largestDifference (clip, played (chapter, selection.start, selection.length()));
    report.check (worst <= oneStepOf24Bits,
                  "and it is the audio the chapter plays over that range, to the bit: worst {:.9f}", worst);

    const auto liftDb = liftOverTheTakeDb (clip, take);
    report.check (isWithin (liftDb, carriedDb, 0.1),
                  "the lift on the selection came through: {:.2f} dB against the {:.2f} dB the chapter says it carries",
                  liftDb, carriedDb);
}

void exportingNothing (Report& report, const Chapter& chapter, const juce::File& file)
{
    // Start and end are the same sample. The target has a name of its own in the scratch folder,
    // so a file found there can only come from this call.
    juce::String error;
    report.check (! exportRange (chapter, selection.start, selection.start, file, error),
                  "a selection of nothing is refused rather than written");
    report.check (! file.existsAsFile(), "and no file is left behind when it is");
}

void exportingPastTheEnd (Report& report, const Chapter& chapter, const juce::File& file)
{
    juce::String error;
    // The range asks for 51000 samples, of which only the first 1000 exist.
    const auto exported = exportRange (chapter, chapter.length() - 1000, chapter.length() + 50000, file, error);

    if (! report.require (exported, "a selection running past the end exports: " + error))
        return;

    const auto reader = openAudioFile (file);
    // An unreadable file gives -1, which fails the length check below and shows up in its message.
    const auto length = reader != nullptr ? reader->lengthInSamples : -1;
    report.check (length == 1000, "a selection running past the end stops at the end: {}", length);
}
} // namespace

void selectionExport (Report& report)
{
    // Declared before the chapter and therefore destroyed after it.
    const ScratchFolder scratch ("bv-clip");
    const auto take = steadyVoice();
    Chapter chapter;

    if (! appendTake (report, chapter, scratch / "take.wav", take, WavEncoding::float32))
        return;

    report.check (chapter.length() == takeLength, "the test chapter is the length it should be");
    exportingALiftedSelection (report, chapter, take, scratch / "clip.wav");
    exportingNothing (report, chapter, scratch / "nothing.wav");
    exportingPastTheEnd (report, chapter, scratch / "tail.wav");
}
} // namespace bv::selftest
