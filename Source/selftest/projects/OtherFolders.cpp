/*
 * Saves chapters next to files that must not change and tries to discard folders that must
 * survive, then compares bytes, audio and folder contents with what was there before.
 * savingElsewhere needs the project that savingAndClosing left on the disk, while its crowded save
 * builds a chapter of its own. discardingSessions asks for three folders to be discarded and
 * expects a refusal each time. Each part takes the session of a different hour, so they share no
 * session folder.
 */
#include "platform/FileReplacement.h"
#include "project/Session.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/projects/UsersDisk.h"

// Neither saving nor closing ever harms a file that is not the session's own.

namespace bv::selftest
{
namespace
{
void savingACopy (Report& report, const UsersDisk& disk)
{
    const Reopened original (disk.project);
    const auto originalFile = disk.project.getChildFile (projectfiles::chapterFileName);
    const auto originalBytes = bytesOf (originalFile);
    const auto target = disk.scratch / "Elsewhere/Chapter 7 copy.quiloproj";

    // The opened chapter's takes lie in disk.project and not in this session, so openedFrom has to
    // name that project. Nothing is recorded into the session here, which is why its folder is
    // created by hand.
    ProjectSaver saver { .session = disk.session (7), .openedFrom = disk.project, .error = original.error };
    saver.session.createDirectory();
    const auto saved = saver.save (original.chapter, original.title, target);
    // The three are take1, take2 and take3. The fourth take lies on the desktop and stays there.
    report.check (saved && target.getNumberOfChildFiles (juce::File::findFiles, "*.wav") == 3
                      && bytesOf (originalFile) == originalBytes,
                  "Save to another place copies the opened project's takes into the new one, and does not touch the "
                  "original: {}",
                  saver.error);

    const Reopened copy (target);
    report.check (copy.opened && copy.chapter.takeFiles()[0].isAChildOf (target)
                      && played (copy.chapter) == played (original.chapter),
                  "the copy stands on its own: its takes are its own files");
}

void savingWhereItIsCrowded (Report& report, const UsersDisk& disk)
{
    const auto target = disk.projects.getChildFile ("Crowded.quiloproj");
    // Differs from our take2.wav in length and level, 1234 samples at 0.9 against 4000 at 0.4, so
    // taking one file for the other shows in the bytes and in the audio.
    const auto namesake = writeTone (report, target.getChildFile ("take2.wav"), 1234, 0.9f);
    const auto namesakeBytes = bytesOf (namesake);

    ProjectSaver saver { disk.session (8) };
    Chapter chapter;
    chapter.rate = interfaceRate;
    appendTake (report, chapter, writeTone (report, saver.session.getChildFile ("take2.wav"), 4000, 0.4f));

    const auto audioBeforeSaving = played (chapter);
    const auto saved = saver.save (chapter, "Crowded", target);
    const Reopened crowded (target);
    report.check (saved && bytesOf (namesake) == namesakeBytes && crowded.opened && crowded.chapter.hasTakes()
                      && crowded.chapter.takeFiles()[0] != namesake && played (crowded.chapter) == audioBeforeSaving,
                  "Save into a folder where a different take2.wav is already: that file is left alone, ours goes in "
                  "under another name, and the right one opens");

    // Tries both the session folder itself and a folder inside it, as either would go when the
    // session is discarded.
    report.check (! saver.save (chapter, "x", saver.session)
                      && ! saver.save (chapter, "x", saver.session.getChildFile ("in.quiloproj")),
                  "saving into the session's own folder is refused, so Close cannot delete what was just saved");
}
} // namespace

void savingElsewhere (Report& report, const UsersDisk& disk)
{
    savingACopy (report, disk);
    savingWhereItIsCrowded (report, disk);
}

void discardingSessions (Report& report, const UsersDisk& disk)
{
    // Surviving takes both a refusal and a folder that is still there; the answer alone would not
    // show that the folder was left.
    const auto survivesDiscarding = [&] (const juce::File& folder, const juce::File& project)
    { return ! projectfiles::discardSession (folder, disk.projects, project, {}) && folder.isDirectory(); };

    const auto session = disk.session (9);
    writeTone (report, session.getChildFile ("take1.wav"), 500, 0.1f);
    const auto narratorsOwn = writeTone (report, session.getChildFile ("My final chapter.wav"), 500, 0.1f);
    // The order of the conditions matters: the chapter file is written first, then the discard is
    // tried, and only then is the marker it leaves looked for.
    report.check (writeTextFile (session.getChildFile (projectfiles::chapterFileName), "{}")
                      && survivesDiscarding (session, {}) && narratorsOwn.existsAsFile()
                      && session.getChildFile (projectfiles::closedMarkerName).existsAsFile(),
                  "a session folder with a file the program did not make in it is not deleted -- that file stays -- "
                  "only marked closed, so it is not offered back");

    const auto lookalike = disk.scratch / "Elsewhere/Mine.quiloproj";
    writeTone (report, lookalike.getChildFile ("take1.wav"), 500, 0.1f);
    // namingProjects runs after this and picks files inside disk.project, so it depends on this
    // refusal too.
    report.check (survivesDiscarding (lookalike, {}) && survivesDiscarding (disk.project, disk.project),
                  "nothing outside Project files is discarded, nor the saved project itself");
}
} // namespace bv::selftest
