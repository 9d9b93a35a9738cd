/*
 * Gives each input a sound that can be worked out again from its sample index, records it through
 * a fake device, and compares what was heard, saved and played with input 1's sound. A Booth owns
 * the folder and the rig, and record and take are used in that order, since the file is read after
 * the take has finished. Take files are counted from 1 in each booth. In the two-input run the
 * order matters further: playback is compared while the first take is still the whole chapter.
 */
#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/FakeDevice.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// The recorder takes input 1 and nothing else, however many inputs there are and whatever is on them. A stereo chapter
// gets it on both sides: in the meters, in the narrator's ears, in the take and in playback.

namespace bv::selftest
{
namespace
{
constexpr int softStartLength = samplesIn (0.1, interfaceRate);
// A 24-bit step is 2^-23, about 1.2e-7, so this allows some eight steps of rounding.
constexpr float pcm24Precision = 1.0e-6f;
constexpr float micLevel = 0.3f;
constexpr int shortTakeBlocks = 60;

/** A first sound 40 dB down, which a gate would swallow, and then a tone. */
FakeDevice::Signal voice (float level, int samplesAhead = 0)
{
    // Captures by value, because the signal outlives this call. A level of 0 gives pure silence,
    // and 0.3 gives a soft start that stays under 0.003.
    return [=] (int i)
    {
        const auto x = i + samplesAhead;
        return level
               * (x < softStartLength ? 0.01 * std::sin (1.3 * x) * std::sin (0.071 * x)
                                      : sineAt (180.0, x / interfaceRate));
    };
}

/** Input 2 runs ahead, so that no mix of the two can pass for input 1. */
std::vector<FakeDevice::Signal> twoMics (float level1, float level2)
{
    return { voice (level1), voice (level2, 777) };
}

bool isOnBothSides (const std::vector<Samples>& channels)
{
    // Exact equality, sample for sample. Two empty channels would be equal as well, so they are
    // turned away first.
    return channels.size() == 2 && ! channels[0].empty() && channels[0] == channels[1];
}

bool isInBothEars (const FakeDevice::Outputs& heard, const FakeDevice::Signal& input)
{
    // The expected sound is worked out from sample 0, so the run must have begun with the signal's
    // first sample. Both sides are checked first, which also keeps heard[0] from being read when
    // there is no output.
    return isOnBothSides (heard) && heard[0] == bySample (static_cast<int> (heard[0].size()), input);
}

/** What a take's file holds; no channels when it cannot be read. */
struct TakeOnDisk
{
    explicit TakeOnDisk (const juce::File& file)
    {
        if (const auto reader = openAudioFile (file))
            for (int channel = 0; channel < static_cast<int> (reader->numChannels); ++channel)
                channels.push_back (samplesOf (*reader, channel));
    }

    // The view points into channels, so it must not outlive this object: name the take before
    // keeping its left side.
    SampleView left() const { return channels.empty() ? SampleView() : channels[0]; }
    // Qualified, because inside the struct the plain name would find this member and not the free
    // function.
    bool isOnBothSides() const { return selftest::isOnBothSides (channels); }
    float peak() const { return peakOf (left()); }

    std::vector<Samples> channels;
};

/** A chapter on a 48 kHz interface that has not been started. */
struct Booth
{
    Booth (const juce::String& topic, int inputs)
        : scratch (topic),
          rig (scratch.folder, { .rate = interfaceRate, .inputs = inputs })
    {
    }

    /** Records at the end of the chapter, and answers what the narrator heard meanwhile. */
    FakeDevice::Outputs record (int numBlocks, const std::vector<FakeDevice::Signal>& inputs)
    {
        // Moving to the end keeps earlier takes in place and makes each recording follow the last.
        // The take is finished before returning so that its file can be read at once.
        rig.recorder.setCursor (rig.chapter.length());
        rig.recorder.punch (false);
        auto heard = rig.device.run (numBlocks, inputs);
        rig.recorder.finishTake();
        return heard;
    }

    TakeOnDisk take (int number) const { return TakeOnDisk (scratch / fillIn ("take{}.wav", { number })); }

    // Declared before the rig, which is built from this folder and must be destroyed before it.
    const ScratchFolder scratch;
    RecordingRig rig;
};

void checkMeters (Report& report, const Recorder& recorder, const char* pattern)
{
    // The floor rules out silence, which would also match on both sides. The soft start, near -50
    // dB, is below it, so the callers run past that first: 20 blocks of 512 are 10240 samples
    // against 4800.
    report.check (recorder.levelDb (0) > -40.0f && recorder.levelDb (0) == recorder.levelDb (1)
                      && recorder.peakDb (0) == recorder.peakDb (1),
                  pattern, recorder.levelDb (0), recorder.levelDb (1));
}

void theFirstTake (Report& report, Booth& booth)
{
    constexpr int numBlocks = 190;
    auto& [chapter, recorder, device] = booth.rig;
    const auto input = bySample (numBlocks * device.shape.blockSize, voice (micLevel));

    recorder.punch (false);
    const auto heard = device.run (numBlocks, twoMics (micLevel, 0.0f));
    checkMeters (
        report, recorder,
        "recording: level and peak the same on both sides, not voice left and nothing right: {:.1f} / {:.1f} dB");
    report.check (isInBothEars (heard, voice (micLevel)), "recording: monitoring is input 1 in both ears");

    recorder.finishTake();
    // 190 blocks of 512 are 97280 samples. The count can match exactly because the empty chapter
    // took the interface's rate, so nothing is converted.
    report.check (chapter.length() == std::ssize (input),
                  "the take is exactly as long as the reading -- nothing dropped, nothing held back: {} of {}",
                  chapter.length(), input.size());

    const auto take = booth.take (1);
    report.check (take.channels.size() == 2, "the take on disk has two channels: {}", take.channels.size());
    report.check (take.isOnBothSides(), "take 1, mic on input 1: left and right are the same, sample for sample");

    const auto worst = largestDifference (take.left(), input);
    report.check (worst < pcm24Precision,
                  "and it is input 1 exactly, to 24-bit precision, from the first sample: worst {:.9f}", worst);

    const auto softPeak = peakOf (slice (take.left(), 0, softStartLength));
    // The soft part cannot pass 0.3 * 0.01 = 0.003. The lower bound catches a gate that closed on
    // it, the upper one a gain that lifted it.
    report.check (softPeak > 0.0005f && softPeak < 0.004f,
                  "the soft first sound is there, at its own quiet level: peak {:.1f} dB", gainDb (softPeak));
}

void playingItBack (Report& report, Booth& booth)
{
    auto& [chapter, recorder, device] = booth.rig;
    recorder.setCursor (0);
    recorder.play();
    // 300 blocks are 153600 samples, more than the 97280 in the chapter, so the whole take is
    // heard before the stop.
    const auto heard = device.run (300);
    recorder.stop();

    // All of the take, from its first sample: a read-ahead that still held the empty chapter would begin in silence.
    const auto take = booth.take (1);
    const auto isTheTake = largestDifference (slice (heard[0], 0, chapter.length()), take.left()) == 0.0f;
    const auto peak = peakOf (heard[0]);
    report.check (isTheTake && isOnBothSides (heard) && peak > 0.25f,
                  "playback: the take is heard, the same in both ears: peak {:.3f}, left {} right", peak,
                  isOnBothSides (heard) ? "==" : "!=");
}

void aMicOnInputTwo (Report& report, Booth& booth)
{
    const auto heardAlone = booth.record (shortTakeBlocks, twoMics (0.0f, micLevel));
    report.check (isInBothEars (heardAlone, voice (0.0f)),
                  "mic on input 2: the narrator hears silence while recording -- the signal to move it");

    const auto silent = booth.take (2);
    // A peak of 0 does not by itself prove that a take was saved; the two equal, non-empty
    // channels do.
    report.check (silent.isOnBothSides() && silent.peak() == 0.0f,
                  "and the take is silence, both sides -- input 1, always, never sensed or switched");

    const auto heardTogether = booth.record (shortTakeBlocks, twoMics (0.05f, 0.5f));
    report.check (isInBothEars (heardTogether, voice (0.05f)), "two mics: monitoring is input 1 only, both ears");

    const auto quiet = booth.take (3);
    // 0.05 give or take 0.005 leaves no room for input 2: even the average of both levels would be
    // 0.275.
    report.check (quiet.isOnBothSides() && isWithin (quiet.peak(), 0.05, 0.005),
                  "two mics: the take is input 1 alone, both sides -- not the louder, not a mix: peak {:.3f}, input 1 "
                  "is 0.05 and input 2 is 0.5",
                  quiet.peak());

    booth.record (shortTakeBlocks, twoMics (micLevel, 0.0f));
    const auto back = booth.take (4);
    report.check (back.isOnBothSides() && back.peak() > 0.25f,
                  "mic back on input 1: the next take has it, nothing changed in between");
}

void twoInputs (Report& report)
{
    Booth booth ("bv-input1", 2);
    booth.rig.device.start();
    report.check (booth.rig.chapter.channels == 2,
                  "a two-input interface: the chapter is still two channels, as before");

    booth.rig.device.run (20, twoMics (micLevel, 0.0f));
    checkMeters (report, booth.rig.recorder,
                 "idle, mic on input 1: the meter shows the same level on both sides: {:.1f} / {:.1f} dB");

    theFirstTake (report, booth);
    // Must come before the next recordings: it compares the chapter's full length with take 1, so
    // the chapter may hold nothing else yet.
    playingItBack (report, booth);
    aMicOnInputTwo (report, booth);

    const auto files = booth.scratch.folder.findChildFiles (juce::File::findFiles, false, "take*.wav");
    const auto good =
        std::ranges::count_if (files, [] (const auto& file) { return TakeOnDisk (file).isOnBothSides(); });
    // One take comes from theFirstTake and three from aMicOnInputTwo. Requiring four keeps a
    // missing file from passing as a good one.
    report.check (files.size() == 4 && good == 4, "every take, L == R: {} of {}", good, files.size());
}

void fourInputs (Report& report)
{
    Booth booth ("bv-input1-four", 4);
    booth.rig.device.start();
    booth.record (40, { voice (0.1f), voice (0.2f, 100), voice (0.3f, 200), voice (0.4f, 300) });

    const auto take = booth.take (1);
    report.check (take.isOnBothSides() && isWithin (take.peak(), 0.1, 0.005),
                  "four inputs offered: the take is input 1, both sides: peak {:.3f}", take.peak());
}

void anOldStereoChapter (Report& report)
{
    const auto left = constant (samplesIn (1.0), 0.25f);
    const auto right = constant (samplesIn (1.0), -0.125f);

    Booth booth ("bv-input1-stereo", 2);
    auto& [chapter, recorder, device] = booth.rig;
    const auto old = booth.scratch / "old stereo.wav";
    chapter.channels = 2;

    if (report.require (writeWav (old, { left, right }, WavEncoding::pcm24), "could not write the test take"))
        appendTake (report, chapter, old, Pyramid::built);

    const auto oldBytes = bytesOf (old);
    device.start();
    report.check (isWithin (recorder.workRate(), fixtureRate, 1.0) && chapter.channels == 2,
                  "an existing stereo chapter at 44.1 on a 48 kHz two-input interface keeps its shape and rate");

    const auto heard = booth.record (100, { voice (micLevel) });
    report.check (isOnBothSides (heard) && peakOf (heard[0]) > 0.25f,
                  "through the rate converter: monitoring in both ears");

    // 39690 of the 44100 old samples. The last tenth of a second is left out because the new take
    // is joined on there.
    constexpr int beforeTheJoin = samplesIn (0.9);
    const auto stillHolds = [&] (int channel, SampleView expected)
    {
        return largestDifference (played (booth.rig.chapter, 0, beforeTheJoin, channel), expected.first (beforeTheJoin))
               <= pcm24Precision;
    };

    // Two failed reads would be equal too, hence the test that the first one gave bytes.
    report.check (stillHolds (0, left) && stillHolds (1, right) && ! oldBytes.isEmpty() && bytesOf (old) == oldBytes,
                  "the old stereo audio is exactly as it was: left 0.25, right -0.125, and its file byte for byte the "
                  "same");

    const auto take = booth.take (1);
    report.check (take.isOnBothSides() && take.peak() > 0.25f,
                  "and the new take, converted to 44.1, is input 1 on both sides, sample for sample");
}

void oneInput (Report& report)
{
    Booth booth ("bv-input1-one", 1);
    booth.rig.device.start();
    report.check (booth.rig.chapter.channels == 1, "a one-input device: a one-channel chapter, as before");

    const auto heard = booth.record (shortTakeBlocks, { voice (micLevel) });
    const auto input = bySample (shortTakeBlocks * booth.rig.device.shape.blockSize, voice (micLevel));
    const auto take = booth.take (1);
    report.check (take.channels.size() == 1 && largestDifference (take.left(), input) < pcm24Precision,
                  "the take is one channel, the input exactly, the whole length: {} channel, {} samples",
                  take.channels.size(), take.left().size());
    report.check (isInBothEars (heard, voice (micLevel)), "and monitoring is the input in both ears, as before");
}
} // namespace

// The first four calls each make their own booth with its own folder, so none depends on another
// and take numbers start again at 1.
void recordingFromInputOne (Report& report)
{
    twoInputs (report);
    fourInputs (report);
    anOldStereoChapter (report);
    oneInput (report);
    inputOneIsNamed (report);
}
} // namespace bv::selftest
