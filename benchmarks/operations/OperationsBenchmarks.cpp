/*
 * Checks the time and memory of mastering, exporting, measuring and repairing whole chapters.
 * Command-line work goes through run, which starts a program and reports its cost; the rest calls
 * the operations directly on an OpenChapter. Times are set against other audio tools or against
 * shorter recordings, and memory against a budget or the size of the audio. Two hour-long runs are
 * kept and shared between targets.
 */
#include "benchmarks/support/Memory.h"
#include "benchmarks/support/Narration.h"
#include "benchmarks/support/Program.h"
#include "benchmarks/support/Target.h"
#include "operations/Export.h"
#include "operations/Measurement.h"
#include "operations/Repairs.h"
#include "support/ScratchFolder.h"

namespace bv::bench
{
namespace
{
constexpr double memoryBudgetMegabytes = 100.0;

/** How much dearer a minute of an hour may be than a minute of ten, for the time to count as proportional. */
constexpr double proportionalWithin = 1.3;

/** Runs a command with "IN" standing for the input, and "OUT.wav" or "OUT.mp3" for a file that is removed again. */
ProgramRun run (const juce::String& command, const juce::File& input, int tries = 3)
{
    const test::ScratchFolder scratch;
    juce::StringArray arguments;

    // The command is split at spaces with no regard for quotes, so no word in it may contain one.
    // A path put in for a word may, since it stays a single argument.
    for (const auto& word : juce::StringArray::fromTokens (command, false))
        arguments.add (word == "quilo"            ? QUILO_PROGRAM
                       : word == "IN"             ? input.getFullPathName()
                       : word.startsWith ("OUT.") ? (scratch / word).getFullPathName()
                                                  : word);

    return runProgram (arguments, tries);
}

constexpr auto master = "quilo --master IN OUT.wav";
constexpr auto exportWav = "quilo --exportwav IN OUT.wav";

const ProgramRun& masterOfAnHour()
{
    // Run once, at the first call, because both the time and the memory target need it and an hour
    // of audio is dear to process.
    static const auto result = run (master, narration (60), 1);
    return result;
}

const ProgramRun& exportOfAnHour()
{
    // Kept in the same way for the time and the memory of the export.
    static const auto result = run (exportWav, narration (60, 48000), 2);
    return result;
}

/** A chapter that is all of one recording, for what the command line does not reach. */
struct OpenChapter
{
    explicit OpenChapter (const juce::File& recording) { appendRecording (chapter, recording); }

    // Declared before the chapter and so destroyed after it: the folder given to repairs lasts as
    // long as the chapter they change.
    test::ScratchFolder scratch;
    Chapter chapter;
    juce::String error;
};

double megabytesTakenBy (const std::function<void()>& work)
{
    // The watch must exist before the work starts, since the rise is counted from there.
    const MemoryWatch memory;
    work();
    return memory.riseMegabytes();
}

//======================================================================================================================
Target masterAgainstFfmpeg()
{
    // The filters take linear levels: a threshold of 0.1 is -20 dB, 0.004 is about -48 dB and the
    // limit of 0.668 about -3.5 dB. The filter list must stay free of spaces, or run would split
    // it. The -y lets a second try write over the first one's output.
    const auto ffmpeg = "ffmpeg -y -v error -i IN -af highpass=f=80,adeclick,afftdn=nr=12:nf=-58,"
                        "agate=threshold=0.004:range=0.25:release=200,dynaudnorm=f=250:g=15:r=0.1:m=6,"
                        "acompressor=threshold=0.1:ratio=2.5:attack=5:release=100:makeup=2,"
                        "alimiter=limit=0.668:level=0 -c:a pcm_f32le OUT.wav";

    // The limit asks for four times ffmpeg's speed: if ffmpeg takes 8 s, the master may take 2 s.
    return { "--master of ten minutes / a like chain in ffmpeg", "s", run (master, narration (10)).wallSeconds,
             run (ffmpeg, narration (10), 2).wallSeconds, 0.25 };
}

Target exportAgainstSox()
{
    const auto input = narration (10, 48000);

    return { "--exportwav of ten minutes at 48 kHz / sox rate -v", "s", run (exportWav, input, 5).wallSeconds,
             run ("sox IN OUT.wav rate -v 44100", input, 5).wallSeconds, 1.5 };
}

/** The quickest of a few MP3 exports of a recording, read back and measured, beside lame's quickest of as many. */
Target exportMp3AgainstLame (const std::string& what, int minutes, int tries)
{
    OpenChapter open (narration (minutes));
    AcxResult result;
    const auto exportMp3 = [&]
    { require (exportChapter (open.chapter, open.scratch / "out.mp3", {}, result, open.error), open.error); };

    auto quickestSeconds = std::numeric_limits<double>::max();

    // The file has the same name each time, so a later try replaces the earlier export.
    for (int i = 0; i < tries; ++i)
        quickestSeconds = std::min (quickestSeconds, wallSecondsOf (exportMp3));

    return { what, "s", quickestSeconds,
             run ("lame --quiet -q 2 -b 320 IN OUT.mp3", narration (minutes), tries).wallSeconds, 1.2 };
}

Target mp3AgainstLame()
{
    return exportMp3AgainstLame ("MP3 export of ten minutes, read back / lame -q 2", 10, 2);
}

/** The export that takes longest, of a chapter as long as a chapter gets. */
Target threeHourMp3AgainstLame()
{
    // A single try, as three hours of audio make each one long.
    return exportMp3AgainstLame ("MP3 export of three hours, read back / lame -q 2", 180, 1);
}

Target masterIsProportional()
{
    // If ten minutes cost 2 s, an hour may cost 6 x 2 x 1.3 = 15.6 s. A cost that grew with the
    // square of the length would come out six times too high.
    return { "--master of an hour / six of ten minutes", "s", masterOfAnHour().cpuSeconds,
             6.0 * run (master, narration (10)).cpuSeconds, proportionalWithin };
}

Target exportIsProportional()
{
    // Both lengths are at 48 kHz, so that the same kind of export is compared.
    return { "--exportwav of an hour / six of ten minutes", "s", exportOfAnHour().cpuSeconds,
             6.0 * run (exportWav, narration (10, 48000)).cpuSeconds, proportionalWithin };
}

Target measuringIsProportional()
{
    const auto secondsToMeasure = [] (int minutes)
    {
        const OpenChapter open (narration (minutes));
        // The chapter is opened before the clock starts, so that only the measuring counts.
        return cpuSecondsOf ([&] { measureChapter (open.chapter); });
    };

    return { "Measuring an hour / six of ten minutes", "s", secondsToMeasure (60), 6.0 * secondsToMeasure (10),
             proportionalWithin };
}

Target masterMemory()
{
    return { "Memory of --master for an hour / its budget", "MB", masterOfAnHour().peakMegabytes,
             memoryBudgetMegabytes };
}

Target exportMemory()
{
    return { "Memory of --exportwav for an hour / its budget", "MB", exportOfAnHour().peakMegabytes,
             memoryBudgetMegabytes };
}

Target measuringMemory()
{
    const OpenChapter open (narration (60));

    // Measuring happens inside this process, whose peak would include the benchmark's own memory,
    // so only the rise is taken. The two targets above can use the peak because their work is a
    // program of its own.
    return { "Memory taken by measuring an hour / its budget", "MB",
             megabytesTakenBy ([&] { measureChapter (open.chapter); }), memoryBudgetMegabytes };
}

Target repairMemory()
{
    OpenChapter open (narration (10));
    const auto length = open.chapter.length();
    const auto repair = [&]
    { require (denoiseRange (open.chapter, open.scratch.folder, 0, length, 12.0, open.error), open.error); };

    // The audio is counted as 4-byte floats. Ten minutes at 44.1 kHz are 26,460,000 samples or
    // about 101 MB, so the repair may take about 126 MB.
    return { "Memory taken by a repair of ten minutes / its audio", "MB", megabytesTakenBy (repair),
             static_cast<double> (length) * sizeof (float) / (1024 * 1024), 1.25 };
}

Target spacingIgnoresLength()
{
    const auto notchMs = [] (int minutes)
    {
        // One try is enough here, because the loop below does the repeating.
        const auto line = run ("quilo --spacingbench IN", narration (minutes), 1).output;
        // Without this check, output that lacks the word would be read as a time of 0.
        require (line.contains ("takes"), line);
        // The number is read from the text after the word, so "takes 3.2 ms" gives 3.2.
        return line.fromFirstOccurrenceOf ("takes", false, false).getDoubleValue();
    };

    // Each notch waits for the disk, whose moods last longer than a run does. Taking turns gives both the same ones.
    juce::StatisticsAccumulator<double> inAnHour, inTwoMinutes;

    for (int turn = 0; turn < 7; ++turn)
    {
        inAnHour.addValue (notchMs (60));
        inTwoMinutes.addValue (notchMs (2));
    }

    // The least of seven turns on each side leaves out the slow spells. If a notch takes 4 ms in
    // two minutes, it may take 6 ms in an hour.
    return { "A notch of --spacingbench in an hour / in two minutes", "ms", inAnHour.getMinValue(),
             inTwoMinutes.getMinValue(), 1.5 };
}

// The order does not matter to the shared runs, which are made by whichever target asks first.
QUILO_TARGET (masterAgainstFfmpeg);
QUILO_TARGET (exportAgainstSox);
QUILO_TARGET (mp3AgainstLame);
QUILO_TARGET (threeHourMp3AgainstLame);
QUILO_TARGET (masterIsProportional);
QUILO_TARGET (exportIsProportional);
QUILO_TARGET (measuringIsProportional);
QUILO_TARGET (masterMemory);
QUILO_TARGET (exportMemory);
QUILO_TARGET (measuringMemory);
QUILO_TARGET (repairMemory);
QUILO_TARGET (spacingIgnoresLength);
} // namespace
} // namespace bv::bench
