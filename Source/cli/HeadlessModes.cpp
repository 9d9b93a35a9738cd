/*
 * Runs export, mastering, timing and repeat-check jobs on one audio file and reports through
 * standard output and an exit status. The export, spacing and mastering jobs wrap the input in a
 * one-take chapter and hand it to the same operations that edit or render a chapter; the other two
 * work from the file itself. Each output is noted with madeFiles before work on it begins, so that
 * a run ended early can take its unfinished files away.
 */
#include "cli/HeadlessModes.h"

#include "cli/Console.h"
#include "cli/MasterOptions.h"
#include "operations/Export.h"
#include "operations/Failure.h"
#include "operations/Mastering.h"
#include "operations/PauseLength.h"
#include "operations/RepeatedAudio.h"
#include "platform/AudioReaders.h"
#include "platform/MadeFiles.h"
#include "platform/OutputFile.h"
#include "platform/Paths.h"

namespace bv::cli
{
namespace
{
// Failures are printed on standard output too, so a caller tells them from results by the status
// and not by the stream.
int endWith (ExitStatus status, const juce::String& line)
{
    printLine (line);
    return status;
}

int cannotRead (const juce::File& file)
{
    return endWith (unreadableInput, "cannot read " + file.getFullPathName());
}

// An empty second argument has to be refused here, because Arguments::file() would answer it with
// no file at all.
bool namesInputAndOutput (const Arguments& arguments)
{
    return arguments.hasAtLeast (2) && arguments[1].isNotEmpty();
}

/** A chapter that is all of one file, or null. No mode draws a waveform, so the take goes without one. */
std::unique_ptr<Chapter> openAsChapter (const juce::File& file)
{
    auto reader = openAudioFile (file);

    if (reader == nullptr)
        return nullptr;

    // The rate and channel count come from the file, and anything with more than two channels is
    // treated as stereo.
    auto chapter = std::make_unique<Chapter>();
    chapter->rate = reader->sampleRate;
    chapter->channels = reader->numChannels > 1 ? 2 : 1;

    // The length is read before the call below, which moves the reader away. Arguments are
    // evaluated in no fixed order, so reading it inside that call could go through a null pointer.
    const auto length = reader->lengthInSamples;
    chapter->replaceRange (0, 0, chapter->addTake (file, std::move (reader), nullptr), 0, length, false);
    return chapter;
}

double secondsIn (const Chapter& chapter)
{
    return static_cast<double> (chapter.length()) / chapter.rate;
}

// The work runs once, on the calling thread, and hands back its results through what it captures.
template <typename Work>
double millisecondsTakenBy (Work&& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

/** Whether a file can be made in the folder. The first that mastering makes there is its take, whose name would
    mean nothing to whoever named the output.
*/
bool takesNewFiles (const juce::File& folder, juce::String& error)
{
    // The random name keeps the trial from meeting a file that is already there, which matters
    // because the trial is removed afterwards.
    const auto trial = childNamed (folder, "." + juce::Uuid().toString() + ".writing");
    // The OutputFile is a temporary, so it is destroyed at the end of this statement, before the
    // trial file is removed.
    const auto made = OutputFile (trial).openedOk();
    madeFiles::remove (trial);
    return made || fail (error, "Could not write to " + folder.getFullPathName());
}

// Answers 0 when the denominator is 0, as an elapsed time too short to measure or the size of an
// empty file can be, so that no infinity is printed.
double ratioOf (double numerator, double denominator)
{
    return denominator > 0.0 ? numerator / denominator : 0.0;
}
} // namespace

int runExportWav (const Arguments& arguments)
{
    if (! namesInputAndOutput (arguments))
        return endWith (badUsage, "usage: --exportwav in.wav out.wav");

    const auto chapter = openAsChapter (arguments.file (0));

    if (chapter == nullptr)
        return cannotRead (arguments.file (0));

    const auto target = arguments.file (1);
    const ExportSettings settings { .format = ExportSettings::wav24 };
    AcxResult result;
    juce::String error;
    auto exported = false;

    // Noted before the export starts, so that a run ended halfway knows which file to take with
    // it.
    madeFiles::noteResult (target);
    const auto exportIt = [&] { exported = exportChapter (*chapter, target, settings, result, error); };
    const auto seconds = millisecondsTakenBy (exportIt) / 1000.0;

    // A failure took no time worth telling, at no speed.
    if (! exported)
        return endWith (operationFailed, error);

    // The speed is audio time over elapsed time: 60 s exported in 2 s prints as 30x.
    std::printf ("ok  %.1f s of audio at %.0f Hz -> %.0f Hz in %.1f s (%.0fx real time)\n", secondsIn (*chapter),
                 chapter->rate, result.sampleRate, seconds, ratioOf (secondsIn (*chapter), seconds));
    return finished;
}

int runPeakBench (const Arguments& arguments)
{
    constexpr double bytesPerMegabyte = 1.0e6;

    const auto take = arguments.file (0);
    const auto reader = openAudioFile (take);

    if (reader == nullptr)
        return cannotRead (take);

    const auto cache = Peaks::cacheFileFor (take);
    // With the old cache gone, the first forTake() below has to build the pyramid and write the
    // cache, and the second can load it. Should the cache not be writable, the second call builds
    // again, and the two times come out alike.
    madeFiles::remove (cache);

    std::unique_ptr<Peaks> built, cached;
    const auto buildMs = millisecondsTakenBy ([&] { built = Peaks::forTake (take, *reader); });
    const auto readMs = millisecondsTakenBy ([&] { cached = Peaks::forTake (take, *reader); });

    const auto takeBytes = static_cast<double> (take.getSize());
    // The cache's size is taken only now, since the file did not exist until the first forTake()
    // had run.
    const auto cacheBytes = static_cast<double> (cache.getSize());

    std::printf ("%.1f MB take: pyramid built from the audio in %.0f ms, read back from the cache in %.0f ms (%.0fx), "
                 "cache is %.1f MB (%.2f%% of the take)\n",
                 takeBytes / bytesPerMegabyte, buildMs, readMs, ratioOf (buildMs, readMs),
                 cacheBytes / bytesPerMegabyte, ratioOf (100.0 * cacheBytes, takeBytes));
    return finished;
}

// Widens one gap in the middle of the chapter ten times, as successive notches would, and times
// each change separately. The chapter changes in memory, and the files made on the way go to a
// temporary folder that is removed before the result is printed.
int runSpacingBench (const Arguments& arguments)
{
    constexpr int notches = 10;
    constexpr double pauseSeconds = 0.5, notchSeconds = 0.1;

    const auto chapter = openAsChapter (arguments.file (0));

    if (chapter == nullptr)
        return cannotRead (arguments.file (0));

    // The bench works in mono, whatever the file holds.
    chapter->channels = 1;

    // createTempFile() only picks an unused name. The folder itself is made further down, after it
    // has been noted for removal.
    const auto folder = juce::File::createTempFile ("bv-bench");
    const auto minutes = secondsIn (*chapter) / 60.0;
    const auto at = chapter->length() / 2;
    const auto step = static_cast<int64> (notchSeconds * chapter->rate);
    auto length = static_cast<int64> (pauseSeconds * chapter->rate);
    // Taken before the first notch, so that every notch starts from the same untouched audio and
    // not from the result of the one before.
    const auto baseline = chapter->extract (at, at + length);

    juce::StatisticsAccumulator<double> notchMs;
    juce::String ignored;
    madeFiles::noteFolder (folder);
    folder.createDirectory();

    // The length handed in as current must be the one that the last notch left, so it grows by a
    // step after each call. At 48 kHz it starts at 24000 samples, grows by 4800 a notch and ends
    // at 72000, or 1.5 s.
    for (int notch = 0; notch < notches; ++notch, length += step)
        notchMs.addValue (millisecondsTakenBy (
            [&] { setGapLength (*chapter, folder, at, baseline, length, length + step, ignored); }));

    madeFiles::remove (folder);
    std::printf ("%.1f min chapter: one notch of the spacing wheel takes %.0f ms on average, worst %.0f ms\n", minutes,
                 notchMs.getAverage(), notchMs.getMaxValue());
    return finished;
}

int runMaster (const Arguments& arguments)
{
    if (! namesInputAndOutput (arguments))
        return endWith (badUsage, "usage: --master in.wav out.wav [key=value ...]");

    const auto chapter = openAsChapter (arguments.file (0));

    if (chapter == nullptr)
        return cannotRead (arguments.file (0));

    MasterSettings settings;
    juce::String error;

    // Arguments 0 and 1 are the two paths. Options apply in order, so a repeated key takes its
    // last value, and the first bad one ends the run before any audio is rendered.
    for (int i = 2; i < arguments.size(); ++i)
        if (! applyMasterOption (settings, arguments[i], error))
            return endWith (badUsage, error);

    const auto target = arguments.file (1);
    AcxResult result;

    // Mastering would make a missing folder for its take, and an hour's work would end at a folder in the way.
    if (! checkExportTarget (target, error) || ! takesNewFiles (target.getParentDirectory(), error))
        return endWith (operationFailed, error);

    madeFiles::noteResult (target);

    // The export runs only once mastering has succeeded, and length() is read after it, so the
    // export covers the chapter as mastering left it.
    if (! masterChapter (*chapter, target.getParentDirectory(), settings, result, error)
        || ! exportRange (*chapter, 0, chapter->length(), target, error, {}, WavEncoding::float32))
    {
        // The rendered take is only worth keeping beside the master that it became.
        madeFiles::removeAll();
        return endWith (operationFailed, error);
    }

    std::printf ("rms=%.2f peak=%.2f floor=%.2f seconds=%.1f\n", result.rmsDb, result.peakDb, result.floorDb,
                 result.seconds);
    return finished;
}

int runRepeatCheck (const Arguments& arguments)
{
    constexpr int defaultPeriod = 480;

    // Called without a file, or with the flag inside a longer argument, it ends without printing
    // anything.
    if (! arguments.hasAtLeast (1))
        return finished;

    const auto period = arguments.integer (1, defaultPeriod);
    juce::String error;
    const auto fraction = repeatedAudioFraction (arguments.file (0), period, error);

    // The fraction alone cannot tell a failure from a recording without repeats, so the error text
    // decides.
    if (error.isNotEmpty())
        return endWith (finished, error);

    // The fraction runs from 0 to 1: 0.25 prints as 25.00%.
    std::printf ("period %d: %.2f%% of the joins are exact repeats\n", period, 100.0 * fraction);
    return finished;
}
} // namespace bv::cli
