/*
 * Writes chapters to disk, reads them back and compares what returns. The first test makes a
 * chapter with a gain change and a mastered range, saves it and probes the loaded copy for each
 * edit. The second saves a project whose take lies in another folder, then opens it twice, before
 * and after a file of the same name is placed beside it. The third starts from handwritten JSON
 * instead of a save, so it tests the reading of silence by itself. A test returns early where a
 * failed step would make its later checks meaningless.
 */
#include "selftest/Groups.h"

#include "platform/AudioReaders.h"
#include "project/ChapterFile.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// What chapter.json has to bring back: edits, takes that lie elsewhere, and silence.

namespace bv::selftest
{
namespace
{
constexpr int takeLength = samplesIn (2.0);
constexpr auto editedTitle = "A chapter with edits";

/** Two takes end to end: the first mastered, the second raw and 4 dB up. */
bool makeEditedChapter (Report& report, Chapter& chapter, const ScratchFolder& scratch)
{
    // Constant levels make the later checks simple: a gain can be read off at any sample, and the
    // takes can be told apart. The second take is not attempted if the first one fails.
    if (! appendTake (report, chapter, scratch / "take1.wav", constant (takeLength, 0.2f), WavEncoding::float32)
        || ! appendTake (report, chapter, scratch / "take2.wav", constant (takeLength, 0.4f), WavEncoding::float32))
        return false;

    // Only the second take is raised. 4 dB is a factor of about 1.585, which brings 0.4 to about
    // 0.63, still below full scale.
    chapter.adjustGain (takeLength, 2 * takeLength, 4.0);
    chapter.markRangeMastered (0, takeLength);
    return true;
}

void checkEditsCameBack (Report& report, const Chapter& saved, const Chapter& loaded)
{
    report.check (loaded.length() == saved.length(), "and its full length ({} samples)", loaded.length());

    // Measured 100 samples into the second take, clear of the join between the two.
    const auto liftDb = gainDbAt (loaded, takeLength + 100);
    report.check (isWithin (liftDb, gainDbAt (saved, takeLength + 100), 0.01),
                  "and the volume change on the second take ({:.2f} dB)", liftDb);

    // Only the first take was marked as mastered, so a single raw run must remain, covering
    // exactly the second take.
    const std::vector<SampleRange> secondTake { { takeLength, 2 * takeLength } };
    report.check (loaded.rawRunsWithin (0, loaded.length()) == secondTake, "and which parts had already been mastered");

    const auto worst =
        largestDifference (played (saved, takeLength + 1000, 16), played (loaded, takeLength + 1000, 16));
    report.check (worst < 1.0e-6, "and it plays back the same samples (worst {:.8f})", worst);
}

bool saveProjectUsing (const juce::File& take, const juce::File& project, Report& report, juce::String& error)
{
    Chapter chapter;
    // If the take cannot be added, nothing is saved and error keeps whatever the caller had in it.
    return appendTake (report, chapter, take, Pyramid::built) && saveChapter (chapter, project, "A production", error);
}

// Take -1 stands for silence. The last segment resumes at 3000, so the silence covers 2000 to 3000
// of the take, and 2000 + 1000 + 3000 comes to the take's own 6000 samples. A reader that dropped
// the silence would give 5000.
constexpr auto chapterWithSilence = R"({
    "title": "A reading", "rate": 44100.0, "channels": 1, "takes": [ "take.wav" ],
    "segments": [ { "take": 0, "start": 0, "len": 2000, "mastered": false, "gain": 1.0 },
                  { "take": -1, "start": 0, "len": 1000, "mastered": false, "gain": 1.0 },
                  { "take": 0, "start": 3000, "len": 3000, "mastered": false, "gain": 1.0 } ]
})";
} // namespace

void chapterFile (Report& report)
{
    const ScratchFolder scratch ("bv-project");
    Chapter saved, loaded;
    juce::String title, error;

    if (! makeEditedChapter (report, saved, scratch))
        return;

    const auto written = saveChapter (saved, scratch.folder, editedTitle, error);
    const auto file = scratch / "chapter.json";
    report.check (written, "the project file writes: {}", yesOr (written, error));
    report.check (file.existsAsFile(), "and it is where the recovery would look for it");
    // Two takes of two seconds in 32-bit float are about 700 kB, so a file under 8192 bytes can
    // only refer to the audio, not contain it.
    report.check (file.getSize() < 8192, "and it is small enough to write after every edit ({} bytes)", file.getSize());

    const auto read = loadChapter (loaded, scratch.folder, title, error);

    // Without a loaded chapter, the comparisons below would only repeat this failure in other
    // words.
    if (! report.check (read, "it reads back into a fresh chapter: {}", yesOr (read, error)))
        return;

    report.check (title == editedTitle, "with its name ({})", title);
    checkEditsCameBack (report, saved, loaded);
}

void aTakeFromOutsideTheFolder (Report& report)
{
    const ScratchFolder library ("bv-library"), project ("bv-project");
    const auto original = library / "door slam.wav";
    report.check (writeWav (original, constant (4000, 0.4f), WavEncoding::pcm24), "an effect in a library folder");
    report.check (openAudioFile (original) != nullptr, "that reads");

    juce::String error;
    const auto saved = saveProjectUsing (original, project.folder, report, error);
    report.check (saved, "and a project that uses it: {}", error);

    // Opened before the copy exists, so the library original is the only source for the audio.
    const Reopened reachingOut (project.folder);
    report.check (reachingOut.opened, "the project opens even though the take is somewhere else entirely: {}",
                  reachingOut.error);
    report.check (reachingOut.chapter.length() == 4000, "with its audio: {} frames", reachingOut.chapter.length());

    // The copy differs from the original on purpose, with level 0.2 against 0.4, so the level read
    // back tells which file was used. The project is not saved again, so the choice has to be made
    // when it is opened.
    report.check (writeWav (project / original.getFileName(), constant (9000, 0.2f), WavEncoding::pcm24),
                  "a copy of it beside the project");

    const Reopened selfContained (project.folder);
    report.check (selfContained.opened, "which also opens: {}", selfContained.error);

    // Sample 500 lies within both files, so it is the level that decides here and not a missing
    // stretch. The small tolerance allows for 24-bit rounding.
    const auto level = played (selfContained.chapter, 500, 64).front();
    report.check (isWithin (level, 0.2, 0.0001),
                  "and it is the copy that is used, not the library original -- a session that holds its own media "
                  "must not reach back out to where the audio came from: read {}",
                  level);
}

void silenceInAChapterFile (Report& report)
{
    const ScratchFolder scratch ("bv-silence");

    if (! report.require (writeWav (scratch / "take.wav", constant (6000, 0.3f), WavEncoding::pcm24),
                          "the test could not write a take"))
        return;

    Chapter chapter;
    juce::String error;
    // The folder is passed along because the JSON names its take by file name alone.
    const auto read = chapter.fromJson (chapterWithSilence, scratch.folder, error);
    report.check (read, "a chapter file holding silence reads: {}", error);
    report.check (chapter.length() == 6000, "and comes back the length it was, rather than short by the gap: {}",
                  chapter.length());
    report.check (shape (chapter) == "[0:0+2000][-1:0+1000][0:3000+3000]", "segment for segment, silence included: {}",
                  shape (chapter));

    // Samples 2500 to 2700 lie inside the silent segment. The take has a level of 0.3 at that
    // place, so playing straight through it would show.
    const auto loudest = peakOf (played (chapter, 2500, 200));
    report.check (loudest == 0.0f, "and reads as silence: {}", loudest);
}
} // namespace bv::selftest
