/*
 * Lays out on disk a saved project, a session that goes on from it and an old export, and runs the
 * program on that session. The constructor ends by copying the documents folder, and `startAfresh`
 * puts that copy back, so each fresh start meets the same files. The jobs pair the clicks that
 * begin a piece of work with the file name and the box title by which its end can be told.
 */
#include "end-to-end/harness/UnsavedWork.h"

#include "project/ChapterFile.h"
#include "project/Session.h"
#include "support/TestAudio.h"

namespace bv::test
{
namespace
{
constexpr auto exportName = "Chapter one.mp3";

void deleteASecond (Quilo& quilo)
{
    quilo.select (samplesIn (3.0), samplesIn (4.0));
    quilo.press ("Delete");
}

void exportOverTheOldFile (Quilo& quilo)
{
    quilo.exportAs (exportName);
    // The constructor left a file of this name, so the export goes on only once this box is
    // answered.
    quilo.answer (juce::String ("Replace ") + exportName + "?");
}

/** Every session counts its takes from 1, so a save has to keep two of one name apart. */
void addATakeAndSave (Chapter& chapter, const juce::File& folder, int seed)
{
    appendAudio (chapter, folder.getChildFile ("take1.wav"), noise (samplesIn (8.0), 0.1f, seed));

    if (juce::String error; ! saveChapter (chapter, folder, "Chapter one", error))
        throw std::runtime_error (error.toStdString());
}
} // namespace

// The failure title is null here, so whatever reads it has to allow for that.
const Job autosaving { "Autosaving", deleteASecond, "chapter.json", nullptr };
const Job saving { "Saving", [] (Quilo& quilo) { quilo.save(); }, "project", "Could not save the project" };
const Job mastering { "Mastering", [] (Quilo& quilo) { quilo.master(); }, "chapter.json", "Could not master" };
const Job exporting { "Exporting", exportOverTheOldFile, exportName, "Could not export" };

UnsavedWork::UnsavedWork()
{
    emptyHome();

    Chapter chapter;
    addATakeAndSave (chapter, project, 1);
    projectfiles::closeSession (project);
    addATakeAndSave (chapter, session, 2);
    projectfiles::rememberProject (session, project);
    documentsFolder().getChildFile (exportName).replaceWithText ("an earlier export");

    documentsFolder().copyDirectoryTo (firstDocuments.folder);
}

void UnsavedWork::startAfresh()
{
    // The old run is dropped before its files are replaced.
    quilo.reset();
    emptyHome();
    firstDocuments.folder.copyDirectoryTo (documentsFolder());
    pickUp();
}

void UnsavedWork::pickUp()
{
    // Any earlier run is destroyed before the new one is constructed.
    quilo.emplace (desktop);
    quilo->pickUp();
    quilo->waitUntilReady();
}

UnsavedWork::OnDisk UnsavedWork::onDisk() const
{
    return { StoredChapter (session), StoredChapter (project), bytesOf (documentsFolder().getChildFile (exportName)) };
}

void UnsavedWork::expectItSaves (const StoredChapter& chapter)
{
    quilo->close (Quilo::Answer::firstButton);
    EXPECT_EQ (quilo->waitForTheEnd(), 0);
    EXPECT_EQ (StoredChapter (project), chapter);
    EXPECT_TRUE (openSessions().isEmpty());
}
} // namespace bv::test
