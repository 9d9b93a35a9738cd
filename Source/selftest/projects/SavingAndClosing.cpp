/*
 * Takes one chapter through an autosave, two saves, further edits and a discard, and looks at what
 * is on the disk after each. Sitting keeps the chapter, the session folder and one ProjectSaver
 * throughout, so each step starts from what the last one left and the calls must keep their order.
 * The audio played at the start is the reference until saveAgain lengthens the chapter; from then
 * on the saved bytes and length are. The project that remains is used by the checks that run
 * afterwards.
 */
#include "platform/FileTimes.h"
#include "project/ChapterFile.h"
#include "project/Session.h"
#include "selftest/fixtures/ChapterProbes.h"
#include "selftest/projects/UsersDisk.h"

// One session from start to end: it autosaves, is saved twice, is worked on further, and is closed without saving.

namespace bv::selftest
{
namespace
{
constexpr auto title = "Chapter 7";

class Sitting
{
public:
    /** A chapter of two recorded takes and a file from the desktop that has the first one's name, with a cut. */
    Sitting (Report& toReportTo, const UsersDisk& usersDisk) : report (toReportTo), disk (usersDisk)
    {
        chapter.rate = interfaceRate;
        // Each insertion goes at the end of what is there: 6000 samples, then 3000 of take2 from
        // its sample 1000 on, then 5000 from the desktop, 14000 in all. Take -1 puts nothing in
        // place of 2000 to 2500, which leaves 13500.
        chapter.replaceRange (0, 0, addTone (session.getChildFile ("take1.wav"), 6000, 0.2f), 0, 6000, false);
        chapter.replaceRange (6000, 6000, addTone (session.getChildFile ("take2.wav"), 4000, 0.4f), 1000, 3000, false);
        chapter.replaceRange (9000, 9000, addTone (outsideTake, 5000, 0.6f), 0, 5000, false);
        chapter.replaceRange (2000, 2500, -1, 0, 0, false);
        // Has to follow the last of these edits, since autosave and openWhatWasSaved compare the
        // reopened chapter with it.
        audioBeforeSaving = played (chapter);
    }

    void autosave()
    {
        juce::String error;
        const auto saved = saveChapter (chapter, session, title, error);
        report.check (saved, "the session's autosave still writes: {}", error);

        const Reopened recovered (session);
        const auto takes = recovered.chapter.takeFiles();
        // The desktop's file was added third, so it is at index 2; the size is tested before the
        // index is used.
        report.check (recovered.opened && takes.size() == 3 && takes[2] == outsideTake
                          && played (recovered.chapter) == audioBeforeSaving,
                      "crash recovery reads back the desktop's take1.wav, not the session's own take1.wav beside it "
                      "(the loader looks beside the project first)");
    }

    void save()
    {
        const auto saved = saver.save (chapter, title, disk.project);
        report.check (saved && inProject (projectfiles::chapterFileName).existsAsFile()
                          && inProject ("take1.wav").existsAsFile() && inProject ("take2.wav").existsAsFile()
                          && ! inProject ("elsewhere 1 take1.wav").exists(),
                      "Save writes the project: chapter.json and copies of the session's two takes, under their own "
                      "names: {}",
                      saver.error);
        // Counting the wavs catches a copy of the desktop's file under whatever name, which the
        // test for one particular name above cannot.
        report.check (! inProject ("Desktop").exists()
                          && disk.project.getNumberOfChildFiles (juce::File::findFiles, "*.wav") == 2,
                      "a wav opened from elsewhere is pointed at, not copied");
        report.check (inProject (projectfiles::closedMarkerName).existsAsFile(),
                      "a saved project carries the closed marker, so it is never taken for a crash");
    }

    void openWhatWasSaved()
    {
        const Reopened saved (disk.project);
        // Listed in the order in which the constructor added them, because the comparison takes
        // order into account.
        const juce::Array<juce::File> expectedTakes { inProject ("take1.wav"), inProject ("take2.wav"), outsideTake };
        report.check (saved.opened && saved.title == title && saved.chapter.takeFiles() == expectedTakes,
                      "Open Project File's loader brings the title and all three takes back, the copies from inside "
                      "the project: {}",
                      saved.error);
        // Compares with the chapter in memory, so this has to run before saveAgain adds another
        // take to it.
        report.check (played (saved.chapter) == audioBeforeSaving && saved.chapter.snapshot() == chapter.snapshot(),
                      "and the edit list exactly: the part of take 2, the cut -- the same audio sample for sample");
    }

    void saveAgain()
    {
        // Made to look old, a copy that is written again shows on any file system, however coarse its clock.
        const auto firstCopy = inProject ("take1.wav");
        firstCopy.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (1.0));
        // Read back from the disk rather than worked out, as a file system may round the time it
        // is given.
        const auto copiedAt = modificationTimeMs (firstCopy);

        // Brings the project to three wavs of its own, the number savingACopy later expects in its
        // copy.
        appendTake (report, chapter, writeTone (report, session.getChildFile ("take3.wav"), 3000, 0.3f));
        const auto saved = saver.save (chapter, title, disk.project);
        report.check (saved && inProject ("take3.wav").existsAsFile() && modificationTimeMs (firstCopy) == copiedAt,
                      "Save again: the new take is copied in, the ones already there are not copied a second time: {}",
                      saver.error);
    }

    void workOnAndCloseWithoutSaving()
    {
        // These three are taken between the last save and the next edit. They are what the project
        // must still match once the session is gone.
        const auto savedFile = bytesOf (inProject (projectfiles::chapterFileName));
        const auto savedFileCount = countProjectFiles();
        const auto savedLength = chapter.length();

        // Puts in 2000 samples and cuts 800, so the chapter ends up 1200 longer than savedLength,
        // and a project that had taken in these edits would be found out by its length.
        chapter.replaceRange (0, 0, addTone (session.getChildFile ("take4.wav"), 2000, 0.5f), 0, 2000, false);
        chapter.replaceRange (100, 900, -1, 0, 0, false);
        juce::String error;
        saveChapter (chapter, session, title, error);
        // Shows that the session is offered while it exists; without this, the empty answer after
        // the discard would prove little. The saved project lies in the same folder but carries
        // the closed marker.
        report.check (offeredAtNextLaunch() == session,
                      "a crash at this point: the session is offered back, as it always was");

        const auto discarded = projectfiles::discardSession (session, disk.projects, disk.project, chapter.takeFiles());
        report.check (discarded && ! session.exists(),
                      "Close without saving: the session folder is gone -- takes, edits and autosave");
        report.check (
            offeredAtNextLaunch() == juce::File(),
            "and nothing is offered back on the next launch: not the discarded session, not the saved project");
        // The test for empty comes first because two failed reads would also compare as equal.
        report.check (! savedFile.isEmpty() && bytesOf (inProject (projectfiles::chapterFileName)) == savedFile
                          && countProjectFiles() == savedFileCount,
                      "the project saved earlier is exactly as it was saved, byte for byte");

        const Reopened saved (disk.project);
        report.check (saved.opened && saved.chapter.length() == savedLength,
                      "and it opens as it was then: only the work since that Save is gone: {} samples, saved with {}",
                      saved.chapter.length(), savedLength);
    }

private:
    // Writes the file before adding it as a take, and answers the take's index, which replaceRange
    // needs.
    int addTone (const juce::File& file, int numSamples, float level)
    {
        return addTake (report, chapter, writeTone (report, file, numSamples, level), Pyramid::built);
    }

    juce::File inProject (const juce::String& name) const { return disk.project.getChildFile (name); }
    int countProjectFiles() const { return disk.project.findChildFiles (juce::File::findFiles, true).size(); }

    // Looks through Project files as a later launch would, with a folder other than `session`
    // given as that launch's own. An empty File means that nothing is offered.
    juce::File offeredAtNextLaunch() const
    {
        return projectfiles::findRecoverable (disk.projects, disk.scratch / "this launch");
    }

    Report& report;
    // Must stay above `session` and `outsideTake`, which are built from it, as `session` must stay
    // above `saver`: members are initialised in the order of their declaration.
    const UsersDisk& disk;
    const juce::File session = disk.session (6);
    const juce::File outsideTake = disk.desktop.getChildFile ("take1.wav");
    // One saver serves both saves, so the second is given the same map of copies as the first.
    ProjectSaver saver { session };
    Chapter chapter;
    Samples audioBeforeSaving;
};
} // namespace

void savingAndClosing (Report& report, const UsersDisk& disk)
{
    Sitting sitting (report, disk);
    sitting.autosave();
    sitting.save();
    sitting.openWhatWasSaved();
    sitting.saveAgain();
    sitting.workOnAndCloseWithoutSaving();
}
} // namespace bv::selftest
