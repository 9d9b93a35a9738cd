/*
 * Checks which folder rendered audio goes to, how the files are named, and that a saved project
 * finds them again. The project id and the render counter belong to the chapter, and
 * nextIntermediate() sets the id even on a const Chapter. The order of calls therefore matters: an
 * id of zero can only be seen before the first render, and a save has to follow that render to
 * have an id to keep.
 */
#include "selftest/Groups.h"

#include "operations/Mastering.h"
#include "operations/RenderedTake.h"
#include "platform/FileReplacement.h"
#include "project/ChapterFile.h"
#include "project/FolderLayout.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/fixtures/Exported.h"
#include "selftest/fixtures/SavedFiles.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/Takes.h"

// Rendered audio is named after its project and nothing else, so that a narrator who searches for "master" finds their
// own finished files and none of ours.

namespace bv::selftest
{
namespace
{
void checkSaves (Report& report, const Chapter& chapter, const juce::File& folder)
{
    juce::String error;
    const auto saved = saveChapter (chapter, folder, "Chapter One", error);
    report.check (saved, "the project saves: {}", error);
}

// The id has to be tested as well as the name. Zero stands for no id, and a name such as
// "0-0001.wav" would otherwise count as a match for a chapter that never got one.
bool isNamedAfter (const Chapter& chapter, const juce::File& render)
{
    return chapter.projectId != 0 && render.getFileName().startsWith (juce::String (chapter.projectId.load()));
}

// These are the real folders under the user's application data, not scratch ones, so nothing here
// writes to them or clears them out.
void theFolders (Report& report)
{
    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    const auto masters = intermediatesFolder ("masters");
    report.check (masters.isAChildOf (applicationData), "intermediates live in the application-data folder: {}",
                  masters.getFullPathName());
    report.check (! masters.isAChildOf (documents),
                  "and not in Documents, where somebody looking for their work looks");
    report.check (masters.isDirectory(), "the folder is made rather than assumed");

    const auto effects = intermediatesFolder ("effects");
    // The paths are compared without regard to case, because two spellings that differ only in
    // case are one folder on many file systems.
    report.check (! effects.getFullPathName().equalsIgnoreCase (masters.getFullPathName())
                      && ! effects.isAChildOf (documents),
                  "effects and masters are separate folders, and both are out of Documents -- the audit found the "
                  "second one, which the note did not name");
}

// Needs a chapter that has never rendered: the first check wants an id of zero, and the name check
// wants the number 0001. With an id of 52 the name would be "52-0001.wav". The caller uses the
// returned path again to stage a clash of names.
juce::File theFirstName (Report& report, const Chapter& chapter, const juce::File& folder)
{
    report.check (chapter.projectId == 0, "a fresh chapter has no project id until it needs one");

    const auto render = nextIntermediate (chapter, folder);
    const auto id = chapter.projectId.load();
    const auto name = render.getFileName();
    report.check (id != 0, "rendering assigns one: {}", id);
    report.check (name == juce::String (id) + "-0001.wav", "and the file is named after the project, with a number: {}",
                  name);

    // Case is ignored because file searches commonly ignore it too.
    for (const auto* word : { "master", "pickup", "roomtone", "crossfade", "fadein", "effects", "untitled" })
        report.check (! name.containsIgnoreCase (word), "a search for \"{}\" does not find it", word);

    return render;
}

void theNames (Report& report)
{
    const ScratchFolder scratch ("bv-names");
    const Chapter chapter;
    const auto first = theFirstName (report, chapter, scratch.folder);

    // Saved only now that a render has set the id. Before that, both sides of the id comparison
    // below could be zero, and it would prove nothing.
    checkSaves (report, chapter, scratch.folder);
    const Reopened saved (scratch.folder);
    const auto& reopened = saved.chapter;
    report.check (saved.opened, "and opens: {}", saved.error);
    report.check (reopened.projectId == chapter.projectId,
                  "with the same id, so renaming a chapter does not rename its files: {}", reopened.projectId.load());
    report.check (reopened.renderSeq == chapter.renderSeq,
                  "and the same sequence, so reopening does not start numbering again");

    // The returned file is of no interest here. The call is made for the id that it gives the
    // chapter.
    const Chapter other;
    nextIntermediate (other, scratch.folder);
    report.check (other.projectId != chapter.projectId, "a different project gets a different id: {}",
                  other.projectId.load());

    // Only the id is copied, so this chapter's counter would lead to the same 0001 name that the
    // first chapter was given. The file has to be written at that path before the next name is
    // asked for, since its presence is what makes the name taken.
    const Chapter duplicate;
    duplicate.projectId = chapter.projectId.load();
    const auto firstIsTaken = writeTextFile (first, "x");
    const auto second = nextIntermediate (duplicate, scratch.folder);
    report.check (firstIsTaken && ! second.getFullPathName().equalsIgnoreCase (first.getFullPathName()),
                  "and a duplicated project file, with the same id and the counter back at the start, is handed a free "
                  "name rather than overwriting: {}",
                  second.getFileName());
}

// The folder must hold no wav files beforehand, because exactly one is expected afterwards. The
// count is tested before the name, so the name is only looked at when there is a single file to
// look at.
void masterInto (Report& report, Chapter& chapter, const juce::File& folder)
{
    AcxResult result;
    juce::String error;
    const auto mastered = masterChapter (chapter, folder, {}, result, error);
    report.check (mastered, "a chapter masters into the renders folder: {}", error);

    const auto renders = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
    report.check (renders.size() == 1 && isNamedAfter (chapter, renders[0]),
                  "and the file it wrote is named after the project: {}",
                  renders.isEmpty() ? "none" : renders[0].getFileName());
}

// Takes a mastered chapter through save, reopen, playback and export. The recording and the master
// lie in two separate scratch folders, so the reopened project cannot get by with looking in its
// own folder.
void aRenderOutsideTheProject (Report& report)
{
    const ScratchFolder project ("bv-roundtrip"), renders ("bv-renders");
    Noise noise (11);
    const auto tone =
        byTime (samplesIn (3.0), [&] (double t) { return 0.2 * sineAt (180.0, t) + 0.001 * noise.nextDouble(); });

    Chapter chapter;
    appendTake (report, chapter, project / "take1.wav", tone, WavEncoding::pcm24, Pyramid::built);
    masterInto (report, chapter, renders.folder);
    // Comes after mastering, so that the project reopened below is the mastered one.
    checkSaves (report, chapter, project.folder);

    const Reopened saved (project.folder);
    const auto& reopened = saved.chapter;
    report.check (saved.opened, "and reopens, finding audio that is in neither folder it looks in first: {}",
                  saved.error);
    report.check (reopened.length() == chapter.length(), "whole: {} against {}", reopened.length(), chapter.length());

    // The difference must be exactly zero, with no tolerance, since saving and reopening may not
    // alter a single sample.
    const auto worst = largestDifference (played (chapter), played (reopened));
    report.check (worst == 0.0f, "and sample for sample the same audio: {}", worst);

    // The settings choose the format, whatever the name ends in.
    const auto target = project / "export.wav";
    // The reopened chapter is exported, not the one in memory, so the export depends on what was
    // found on disk.
    const Exported exported (reopened, target, { .format = ExportSettings::mp3At320 });
    report.check (exported.written, "and it exports: {}", exported.error);
    // The bound is in bytes. Three seconds at 320 kbit/s come to about 120,000 bytes, so a real
    // export clears it easily, while a file with little more than headers does not.
    report.check (target.getSize() > 44100, "to a file with audio in it: {} bytes", target.getSize());
}

// The project file is written by hand because it must lack an id, which has to load as zero. That
// is the same state as a fresh chapter's, so the first render then assigns an id in the usual way.
void aChapterFileWithoutAnId (Report& report)
{
    constexpr auto oldFile =
        R"({ "title": "An old chapter", "rate": 44100.0, "channels": 1, "takes": [], "segments": [] })";

    const ScratchFolder scratch ("bv-oldid");
    report.require (writeTextFile (scratch / projectfiles::chapterFileName, oldFile),
                    "could not write the old chapter file");

    const Reopened old (scratch.folder);
    const auto& chapter = old.chapter;
    report.check (old.opened, "a project written before any of this opens: {}", old.error);
    report.check (chapter.projectId == 0, "with no id");

    const auto render = nextIntermediate (chapter, scratch.folder);
    report.check (isNamedAfter (chapter, render), "and gets one the first time it renders something: {}",
                  render.getFileName());
}
} // namespace

void whereRenderedAudioGoes (Report& report)
{
    theFolders (report);
    theNames (report);
    aRenderOutsideTheProject (report);
    aChapterFileWithoutAnId (report);
}
} // namespace bv::selftest
