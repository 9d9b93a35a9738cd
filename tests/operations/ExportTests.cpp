/*
 * Exports small synthetic chapters and reads the files back, to check their length, samples,
 * headers and measured figures. An Exporter is a Studio with one target and one result, so a test
 * can export repeatedly to the same place; a later run replaces both. Tests of the audio compare
 * the file with the chapter or with a signal rebuilt by hand. Tests of failure look at the error
 * sentence, the folder listing and whatever stood at the target before.
 */
#include "operations/Export.h"
#include "operations/Measurement.h"
#include "operations/RoomTone.h"
#include "operations/SpeechBounds.h"

#include "Studio.h"

#include <filesystem>
#include <sys/stat.h>

namespace bv::test
{
namespace
{
// An end of zero is left as it is, neither cut nor padded. Float samples are stored exactly, which
// lets tests built on this demand a difference of zero.
constexpr ExportSettings untrimmedFloat { .format = ExportSettings::wavFloat, .head = 0.0, .tail = 0.0 };

Audio speechBetween (double start, double end, double seconds)
{
    return narration (seconds, [=] (double time) { return time >= start && time < end; });
}

// The base is constructed first, so its folder exists by the time target is made from it. The name
// ends in .wav for mp3 exports too: the format comes from the settings.
struct Exporter : Studio
{
    using Studio::Studio;

    bool run (const ExportSettings& settings, const Progress& progress = {})
    {
        return exportChapter (chapter, target, settings, result, error, progress);
    }

    const juce::File target = folder.getChildFile ("out.wav");
    AcxResult result;
};

TEST (Export, EachEndIsCutOrPaddedToTheSampleAndTheChapterIsNotFaded)
{
    const auto original = speechBetween (1.0, 3.0, 5.0);

    // There is 1 s of room before the speech and 2 s after it. A head of 0.5 therefore keeps the
    // chapter from 0.5 s, while 1.5 keeps all of it and adds 0.5 s. A head of 0.0 keeps the whole
    // second and does not cut up to the speech.
    const struct
    {
        double head, tail;
        int keptFrom, keptTo, headPad, tailPad;
    } cases[] {
        { 0.5, 1.0, second / 2, 4 * second, 0, 0 },
        { 1.5, 3.0, 0, 5 * second, second / 2, second },
        { 0.0, 1.0, 0, 4 * second, 0, 0 },
        { 1.5, 0.0, 0, 5 * second, second / 2, 0 },
    };

    for (const auto& [head, tail, keptFrom, keptTo, headPad, tailPad] : cases)
    {
        SCOPED_TRACE (juce::String (head) + " and " + juce::String (tail));
        Exporter exporter (original);
        ASSERT_TRUE (exporter.run ({ .format = ExportSettings::wavFloat, .head = head, .tail = tail }));

        const auto file = readAudio (exporter.target);
        const auto kept = keptTo - keptFrom;
        ASSERT_EQ (file.getNumSamples(), headPad + kept + tailPad);
        // Equality is exact, so even a slight fade at a cut, or a shift of one sample, fails.
        EXPECT_EQ (largestDifference (excerpt (file, headPad, kept), excerpt (original, keptFrom, kept)), 0.0f);
    }
}

TEST (Export, PadsAreRoomToneThatFadesOnlyAtTheFilesEnds)
{
    Exporter exporter (speechBetween (1.0, 3.0, 4.0));
    ASSERT_TRUE (exporter.run ({ .format = ExportSettings::wavFloat, .head = 2.0, .tail = 2.0 }));

    const auto file = readAudio (exporter.target);
    // Each level is taken over 441 samples, which are 10 ms. The file is 6 s long, with a second
    // of pad at either end, so 0.99 and 5.0 are the stretches of pad that touch the chapter, and
    // 5.99 is the last 10 ms.
    const auto levelAt = [&] (double seconds) { return rmsDbOf (file, juce::roundToInt (seconds * second), 441); };
    const auto roomDb = levelAt (0.5);

    EXPECT_NEAR (roomDb, -78.0, 5.0);
    EXPECT_LT (levelAt (0.0), roomDb - 15.0);
    EXPECT_NEAR (levelAt (0.99), roomDb, 2.0);
    EXPECT_NEAR (levelAt (5.0), roomDb, 2.0);
    EXPECT_LT (levelAt (5.99), roomDb - 15.0);

    // Both pads are the second of room tone found round the middle, rising over 110 ms at the start along a quarter
    // sine, and falling so at the end. The chapter between them is whole and at full gain.
    Audio tone;
    ASSERT_TRUE (makeRoomTone (exporter.chapter, second, tone, 2 * second));
    const auto fadeSamples = juce::roundToInt (0.11 * second);
    // The gain is taken at the middle of a sample, so the first one is slightly above zero. The
    // fade lasts 4851 samples. The arithmetic is in float because the comparison at the end allows
    // no rounding difference.
    const auto gainAt = [fadeSamples] (int fromEdge)
    {
        const auto fraction = (static_cast<float> (fromEdge) + 0.5f) / static_cast<float> (fadeSamples);
        return fromEdge < fadeSamples ? std::sin (fraction * juce::MathConstants<float>::halfPi) : 1.0f;
    };

    const auto chapter = readAll (exporter.chapter);
    const auto expected = makeAudio (6 * second,
                                     [&] (int i)
                                     {
                                         if (i < second)
                                             return tone.getSample (0, i) * gainAt (i);

                                         // The mirror of the head: the last sample, 6 * second -
                                         // 1, is 0 from its edge.
                                         if (i >= 5 * second)
                                             return tone.getSample (0, i - 5 * second) * gainAt (6 * second - 1 - i);

                                         return chapter.getSample (0, i - second);
                                     });

    EXPECT_EQ (largestDifference (file, expected), 0.0f);
}

TEST (Export, AnEndThatIsMostlyPaddingIsMeasuredWhole)
{
    // Room tone is quieter than the room it is made from, and here it is most of each end.
    Exporter exporter (speechBetween (0.2, 3.0, 3.5));

    // The chapter has 0.2 s of room before the speech and 0.5 s after it. For the first pair that
    // means 0.8 s and 4.5 s of padding.
    for (const auto& [head, tail] : { std::pair (1.0, 5.0), std::pair (0.5, 1.0), std::pair (0.75, 3.5) })
    {
        SCOPED_TRACE (juce::String (head) + " and " + juce::String (tail));
        ASSERT_TRUE (exporter.run ({ .format = ExportSettings::wav24, .head = head, .tail = tail }));
        EXPECT_NEAR (exporter.result.headSeconds, head, 0.021);
        EXPECT_NEAR (exporter.result.tailSeconds, tail, 0.021);
        EXPECT_TRUE (acx::headAndTailPass (exporter.result));
    }
}

TEST (Export, AChapterTooShortOrTooSilentToFindSpeechInIsKeptWhole)
{
    const ExportSettings settings { .format = ExportSettings::wav24, .head = 1.0, .tail = 1.0 };

    // These 4000 samples last 91 ms. None of them is taken for a head or tail, so a full second is
    // added at each end.
    Exporter tiny (sine (4000, 180.0, 0.1f));
    ASSERT_TRUE (tiny.run (settings));
    EXPECT_EQ (readAudio (tiny.target).getNumSamples(), 4000 + 2 * second);

    // The last 100 samples make no whole window, so they count towards the tail.
    Exporter silent (noise (second + 100, 0.0f));
    ASSERT_TRUE (silent.run (settings));
    // The head gets 44100 samples and the tail only 44000, because 100 are already there: 44100 +
    // 44200 + 44000 is 3 s.
    EXPECT_EQ (readAudio (silent.target).getNumSamples(), 3 * second);
}

TEST (Export, AFaintSyllableBesideTheSpeechIsKeptUnlessItCouldFailTheFile)
{
    // Parts of 3.3 ms, six to a window: a room at -70 dB, then a syllable heard 4 dB over it for 60 ms whose loudest
    // window alone stands 7 dB over it, 150 ms of room, and three seconds of a reading at -20 dB.
    constexpr std::size_t partsInWindow = 6;
    // Builds the same sequence twice; only the flag on the syllable's parts differs, so that alone
    // must decide whether it is speech. Levels are added as power, hence the division by 10. The
    // unevenness depends on the index, so every run gives the same numbers.
    const auto levelsOf = [] (bool syllableCanFail)
    {
        PartLevels levels;
        const auto add = [&levels] (std::size_t windows, double levelDb, bool overPeakLimit = false)
        {
            for (std::size_t part = 0; part < windows * partsInWindow; ++part)
            {
                // A little of the unevenness that noise has.
                const auto unevenDb = 0.3 * std::sin (static_cast<double> (levels.size()) * 2.1);
                levels.add (std::pow (10.0, (levelDb + unevenDb) / 10.0), overPeakLimit);
            }
        };

        add (100, -70.0);
        add (1, -66.0, syllableCanFail);
        add (1, -63.0, syllableCanFail);
        add (1, -66.0, syllableCanFail);
        add (7, -70.0);
        add (150, -20.0);
        add (100, -70.0);
        return levels;
    };

    // Positions count parts and not windows. The syllable starts at part 600; three windows of it
    // and seven of room put the reading at part 660.
    constexpr std::size_t syllable = 100 * partsInWindow, reading = 110 * partsInWindow;

    // It cannot fail the file where it is, and it may be a word: it is speech.
    const auto soft = findSpeechInParts (levelsOf (false), partsInWindow);
    ASSERT_TRUE (soft);
    // Each bound allows one window, six parts: with the syllable kept, speech begins by part 606,
    // and without it no earlier than part 654.
    EXPECT_LE (soft->first, syllable + partsInWindow);

    // Its peak would fail the file: a click with the room lifted around it is judged as it always was.
    const auto click = findSpeechInParts (levelsOf (true), partsInWindow);
    ASSERT_TRUE (click);
    EXPECT_GE (click->first, reading - partsInWindow);
}

TEST (Export, StereoIsKeptOrFoldedToItsMean)
{
    const auto left = noise (20000, 0.5f, 1), right = noise (20000, 0.5f, 2);
    Exporter exporter (stereo (left, right));
    // The settings do not mention mono, so the first export shows that folding is the default.
    auto settings = untrimmedFloat;

    ASSERT_TRUE (exporter.run (settings));
    const auto mean = makeAudio (20000, [&] (int i) { return (left.getSample (0, i) + right.getSample (0, i)) / 2; });
    EXPECT_EQ (largestDifference (readAudio (exporter.target), mean), 0.0f);

    settings.mono = false;
    ASSERT_TRUE (exporter.run (settings));
    EXPECT_EQ (largestDifference (readAudio (exporter.target), stereo (left, right)), 0.0f);
}

TEST (Export, AConvertedChapterKeepsItsLastSamples)
{
    for (const auto rate : { 8000, 48000, 192000 })
    {
        SCOPED_TRACE (rate);
        Exporter exporter (sine (rate, 441.0, 0.5f, rate), rate);
        ASSERT_TRUE (exporter.run (untrimmedFloat));

        // The converter rings on for a few milliseconds.
        const auto file = readAudio (exporter.target);
        // The range runs from 44100 to 44400 samples, so the file may be a little longer than the
        // second that went in but never shorter.
        EXPECT_NEAR (file.getNumSamples(), second + 150, 150);

        const auto end = second - 1000;
        // The comparison stops 10 samples before the tone breaks off. It checks timing as well: at
        // 441 Hz and 0.5, a delay of one sample makes a difference of up to 0.031, three times
        // what is allowed.
        EXPECT_LT (largestDifference (excerpt (file, end, 990), excerpt (sine (second, 441.0, 0.5f), end, 990)), 0.01f);
    }
}

TEST (Export, AnMp3HasItsBitRateItsExactLengthAndAMeasuredHeadAndTail)
{
    // In an MPEG-1 Layer III header, mode 3 is a single channel and 1 is joint stereo, and the bit
    // rate indexes 14, 13 and 11 stand for 320, 256 and 192 kbps.
    constexpr int monoMode = 3, jointStereoMode = 1;

    const struct
    {
        int format;
        bool mono;
        int bitRateIndex, mode;
    } cases[] { { ExportSettings::mp3At320, true, 14, monoMode },
                { ExportSettings::mp3At256, false, 13, jointStereoMode },
                { ExportSettings::mp3At192, true, 11, monoMode } };

    const auto speech = speechBetween (1.0, 2.0, 3.0);

    for (const auto& [format, mono, bitRateIndex, mode] : cases)
    {
        SCOPED_TRACE (format);
        Exporter exporter (stereo (speech, speech));
        // The head loses 0.4 s and the tail gains 0.4 s, so the file has to come out at the 3 s it
        // began with.
        ASSERT_TRUE (exporter.run ({ .format = format, .mono = mono, .head = 0.6, .tail = 1.4 }));

        // The frame header is read from the very first bytes, so nothing such as an ID3 tag may
        // come before it. It is stored with the highest byte first; the bit rate index is in bits
        // 12 to 15 and the mode in bits 6 and 7.
        const auto header = juce::ByteOrder::bigEndianInt (bytesOf (exporter.target).getData());
        EXPECT_EQ (int (header >> 12 & 15), bitRateIndex);
        EXPECT_EQ (int (header >> 6 & 3), mode);

        // Only the tag frame tells a decoder where the encoder's own padding begins and ends.
        EXPECT_EQ (readAudio (exporter.target).getNumSamples(), 3 * second);
        EXPECT_NEAR (exporter.result.headSeconds, 0.6, 0.021);
        EXPECT_NEAR (exporter.result.tailSeconds, 1.4, 0.021);
        EXPECT_TRUE (acx::headAndTailPass (exporter.result));
    }
}

/** The figures that a verdict judges the level by, of the audio in a file as it decodes. */
std::array<double, 4> levelsInFile (const juce::File& file, double rate)
{
    // The rate has to be passed in, since the buffer holds samples alone.
    const Studio decoded (readAudio (file), rate);
    const auto measured = measureChapter (decoded.chapter);
    return { measured.rmsDb, measured.peakDb, measured.floorDb, measured.seconds };
}

std::array<double, 4> levelsIn (const AcxResult& result)
{
    // The order has to match that of levelsInFile, as the two arrays are compared element by
    // element.
    return { result.rmsDb, result.peakDb, result.floorDb, result.seconds };
}

TEST (Export, AnMp3IsMeasuredAsItDecodesAndAWavAsItWentIn)
{
    const auto speech = narration (6.0);
    auto quieterSpeech = speech;
    // With channels 6 dB apart, measuring just one side, or the fold in place of both, gives
    // different figures.
    quieterSpeech.applyGain (0.5f);

    const struct
    {
        int format;
        bool mono;
        double exportRate;
    } cases[] { { ExportSettings::wav24, true, 44100.0 },
                { ExportSettings::mp3At320, true, 44100.0 },
                { ExportSettings::mp3At192, true, 44100.0 },
                { ExportSettings::mp3At256, false, 48000.0 } };

    for (const auto& [format, mono, exportRate] : cases)
    {
        SCOPED_TRACE (juce::String (format) + (mono ? " mono" : " stereo"));
        Exporter exporter (stereo (speech, quieterSpeech));
        const ExportSettings settings { .format = format, .mono = mono, .exportRate = exportRate };
        ASSERT_TRUE (exporter.run (settings));
        // This has to be a copy, because the float export below overwrites the exporter's result.
        const auto result = exporter.result;
        EXPECT_EQ (result.sampleRate, exportRate);
        EXPECT_TRUE (acx::headAndTailPass (result));

        // A WAV's figures are of what went into its writer, which a float file holds exactly.
        if (! settings.isMp3())
        {
            // The 24-bit file holds rounded samples, so reading it back would not give exactly the
            // figures measured on the way in.
            auto asFloat = settings;
            asFloat.format = ExportSettings::wavFloat;
            ASSERT_TRUE (exporter.run (asFloat));
        }

        EXPECT_EQ (levelsIn (result), levelsInFile (exporter.target, exportRate));
    }
}

TEST (Export, AChapterThatTheEncoderTakesBelowTheLowestRmsFailsAsAnMp3)
{
    // At 192 kbps the encoder takes about a quarter of a decibel off this voice.
    constexpr double justLoudEnoughDb = acx::minRmsDb + 0.05;

    // The room already there, 0.75 s and 1.5 s, passes for a head and a tail. The exports can then
    // leave the ends alone, where quiet padding would change the RMS.
    auto speech = narration (6.0, [] (double time) { return time >= 0.75 && time < 4.5; });
    const auto rawDb = measureChapter (Studio (speech).chapter).rmsDb;
    // Brings the chapter to 0.05 dB above the limit. Losing about 0.25 dB in the encoder then
    // leaves it some 0.2 dB short.
    speech.applyGain (juce::Decibels::decibelsToGain (static_cast<float> (justLoudEnoughDb - rawDb)));
    Exporter exporter (speech);

    ASSERT_TRUE (exporter.run ({ .format = ExportSettings::wav24, .head = 0.0, .tail = 0.0 }));
    EXPECT_EQ (acx::verdict (exporter.result), "Meets ACX specifications");

    ASSERT_TRUE (exporter.run ({ .format = ExportSettings::mp3At192, .head = 0.0, .tail = 0.0 }));
    EXPECT_LT (exporter.result.rmsDb, acx::minRmsDb);
    EXPECT_EQ (acx::verdict (exporter.result), "Does not meet ACX specifications");
}

TEST (Export, AStereoMp3KeepsEachChannelOnItsOwnSide)
{
    const auto both = stereo (sine (second, 220.0, 0.4f), sine (second, 700.0, 0.2f));
    Exporter exporter (both);
    ASSERT_TRUE (exporter.run ({ .format = ExportSettings::mp3At320, .mono = false, .head = 0.0, .tail = 0.0 }));

    // The first and last quarter second are left out, where a tone starts or stops abruptly.
    // Swapped sides would differ by up to about 0.6.
    const auto middleOf = [] (const Audio& audio) { return excerpt (audio, second / 4, second / 2); };
    EXPECT_LT (largestDifference (middleOf (readAudio (exporter.target)), middleOf (both)), 0.02f);
}

TEST (Export, SamplesFarBeyondFullScaleGiveAFiniteFileInEveryFormat)
{
    // 4.0e9 is already beyond a 32-bit integer, and near the largest float, adding two samples or
    // squaring one can overflow to infinity.
    for (const auto enormous : { 1.0e3f, 4.0e9f, std::numeric_limits<float>::max() })
    {
        auto audio = narration (1.0);
        audio.copyFrom (0, 20000, noise (3000, enormous), 0, 0, 3000);
        // The chapter is at 48 kHz, so the burst also goes through the rate converter.
        Exporter exporter (stereo (audio, audio), 48000.0);

        for (const auto format : { ExportSettings::wav24, ExportSettings::wavFloat, ExportSettings::mp3At192 })
        {
            SCOPED_TRACE (juce::String (enormous) + " as format " + juce::String (format));
            ASSERT_TRUE (exporter.run ({ .format = format })) << exporter.error;
            EXPECT_TRUE (std::isfinite (exporter.result.rmsDb));
        }
    }
}

TEST (Export, ARefusedOrStoppedExportLeavesOnlyTheEarlierFile)
{
    Exporter exporter (narration (2.0));
    ASSERT_TRUE (exporter.target.replaceWithText ("an earlier export"));

    // The export runs while the arguments are evaluated, so the error and folder checked here are
    // those it left behind. A listing of out.wav alone shows that no temporary file remains.
    const auto expectRefusal = [&] (bool succeeded, const juce::String& sentence)
    {
        EXPECT_FALSE (succeeded);
        EXPECT_EQ (exporter.error, sentence);
        EXPECT_EQ (exporter.listing(), "out.wav");
        EXPECT_EQ (exporter.target.loadFileAsString(), "an earlier export");
    };

    expectRefusal (exporter.run ({}, [] (double fraction) { return fraction < 0.5; }), "Stopped.");
    expectRefusal (exporter.run ({ .exportRate = 96000.0 }), "The mp3 encoder would not accept 320 kbps at 96.0 kHz.");

    const auto nowhere = exporter.folder.getChildFile ("missing");
    expectRefusal (exportRange (exporter.chapter, 0, 100, nowhere.getChildFile ("out.wav"), exporter.error),
                   "Could not write to " + nowhere.getFullPathName());

    // This case has to come last, as it empties the chapter that the others export.
    exporter.chapter.truncate (0);
    expectRefusal (exporter.run ({}), "There is nothing to export yet.");
}

TEST (Export, ATargetThatCannotBeReplacedIsNotDeletedAndTheExportStaysBesideIt)
{
    // Deleting before moving would remove the pipe, and succeed.
    Exporter exporter (narration (1.0));
    ASSERT_EQ (::mkfifo (exporter.target.getFullPathName().toRawUTF8(), 0600), 0);

    // The sample count tells whose file was left: the second export uses the same temporary name
    // and leaves 100 samples where the first left a whole second.
    const auto expectBothToRemain = [&] (bool succeeded, int length)
    {
        EXPECT_FALSE (succeeded);
        EXPECT_EQ (exporter.error, "Wrote the file but could not put it in place.");
        EXPECT_TRUE (std::filesystem::is_fifo (exporter.target.getFullPathName().toStdString()));
        EXPECT_EQ (readAudio (exporter.folder.getChildFile ("out.writing.wav")).getNumSamples(), length);
    };

    expectBothToRemain (exporter.run (untrimmedFloat), second);
    expectBothToRemain (exportRange (exporter.chapter, 0, 100, exporter.target, exporter.error), 100);
}

TEST (Export, AFolderInTheTargetsPlaceIsRefusedBeforeAnythingIsWritten)
{
    Exporter exporter (narration (1.0));
    // Creating the file also creates its parent, which turns out.wav into a folder with something
    // in it.
    ASSERT_TRUE (exporter.target.getChildFile ("kept.txt").create());
    const auto before = exporter.listing();

    const auto expectRefusal = [&] (bool succeeded)
    {
        EXPECT_FALSE (succeeded);
        EXPECT_EQ (exporter.error, "Could not write to " + exporter.target.getFullPathName());
        EXPECT_EQ (exporter.listing(), before);
        EXPECT_TRUE (exporter.target.getChildFile ("kept.txt").existsAsFile());
    };

    expectRefusal (exporter.run (untrimmedFloat));
    expectRefusal (exportRange (exporter.chapter, 0, 100, exporter.target, exporter.error));
}

TEST (Export, ATakeThatBearsTheTemporaryNameIsNotWrittenOver)
{
    const auto audio = narration (1.0);
    Exporter exporter;
    const auto take = exporter.folder.getChildFile ("out.writing.wav");
    // The chapter now plays from a file with the very name an export would use while writing.
    // Overwriting it would destroy the audio being exported.
    appendAudio (exporter.chapter, take, audio);

    ASSERT_TRUE (exporter.run (untrimmedFloat));
    // The take and its peaks file remain, and whatever other temporary name was used is gone.
    EXPECT_EQ (exporter.listing(), "out.wav out.writing.bvpeaks out.writing.wav");
    EXPECT_EQ (largestDifference (readAudio (take), audio), 0.0f);
    EXPECT_EQ (largestDifference (readAudio (exporter.target), audio), 0.0f);
}
} // namespace
} // namespace bv::test
