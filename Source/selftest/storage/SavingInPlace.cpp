/*
 * Checks that saving a project again goes back to the same place without asking. The first part
 * calls resaveTarget() on folders made for the purpose. The rest searches the window's source text
 * for the menu entry, the button and the save method, and is left out when the sources are not at
 * hand. Those searches quote code, so renaming something they quote in the window means changing
 * the text here too.
 */
#include "selftest/Groups.h"

#include "platform/FileReplacement.h"
#include "project/ProjectPaths.h"
#include "selftest/fixtures/ScratchFolder.h"
#include "selftest/fixtures/SourceText.h"

namespace bv::selftest
{
namespace
{
// An empty juce::File is the answer that means the save window has to ask.
void checkWhereASaveGoes (Report& report)
{
    using projectfiles::resaveTarget;

    const ScratchFolder scratch ("bv-resave");
    const auto project = scratch / "Chapter 3.quiloproj";
    const auto plainFolder = scratch / "Some folder";
    const juce::File mustAsk;

    // An empty JSON object is enough for the project, as only the place is asked about and nothing
    // is loaded. Without both folders the checks below would fail for the wrong reason, so the
    // test stops here.
    if (! report.require (project.createDirectory() && plainFolder.createDirectory()
                              && replaceFileWithText (project.getChildFile ("chapter.json"), "{}"),
                          "could not write the test project"))
        return;

    report.check (resaveTarget (project) == project,
                  "a project saved or opened before is saved again in place, without the window");
    report.check (resaveTarget ({}) == mustAsk && resaveTarget (plainFolder) == mustAsk,
                  "never saved: the save window asks, as for any first Save");

    // Deleted last, because the first check needs the folder. The very path that was accepted
    // there must now be turned down.
    project.deleteRecursively();
    report.check (resaveTarget (project) == mustAsk,
                  "and if the project has been moved or deleted since, it asks again rather than writing somewhere "
                  "that is not there");
}

// The entry is looked for only between the File and Edit cases, so the same entry in another menu
// would not count. The command's handler lies outside that stretch and is looked for in the whole
// text.
bool fileMenuSavesTheProject (const SourceText& window)
{
    const auto menu = window.between ("case 0:   // File", "case 1:   // Edit");

    // In a raw string the escapes stay as typed, backslashes included, which is how the source
    // text spells them.
    return menu.contains (
               R"(add (fileSaveProjectFile, juce::String::fromUTF8 ("Save Project File\xe2\x80\xa6"), ready);)")
           && menu.hasInOrder ({ "Open Audio File", "Save Project File", "Save a flat copy" })
           && window.contains ("case fileSaveProjectFile: saveProjectFile ({}); break;");
}

bool saveButtonSavesTheProject (const SourceText& window)
{
    return window.containsAll ({ "saveButton.onClick       = [this] { saveProjectFile ({}); };",
                                 R"(saveButton.setTooltip      ("Save this chapter as a project file");)" });
}

// The searched text does not match saveProjectFile ({}), so those calls are not counted. A
// declaration and one call give 2 - 1 = 1.
bool onlyTheMenuSavesAFlatCopy (const SourceText& window)
{
    // The method's own declaration is the one other place where it is spelled like a call.
    const auto calls = window.count ("saveProject();") - window.count ("void saveProject();");
    return calls == 1 && window.contains ("case fileSaveProject:     saveProject(); break;");
}

// The earlier place must be looked up before a file chooser is made. Both ways then have to go
// through writeProjectTo(), so that they write alike.
bool asksOnlyTheFirstTime (const SourceText& window)
{
    const auto save = window.methodText ("void MainComponent::saveProjectFile");

    return save.hasInOrder ({ "projectfiles::resaveTarget (projectFolder)", "std::make_unique<juce::FileChooser>" })
           && save.containsAll ({ "writeProjectTo (again, done);", "writeProjectTo (dest, done);" })
           && window.methodText ("void MainComponent::writeProjectTo").contains ("projectfiles::write (");
}
} // namespace

void savingInPlace (Report& report)
{
    checkWhereASaveGoes (report);

    if (! sourcesAreAtHand (report))
        return;

    const auto window = SourceText::read ("window");
    report.check (fileMenuSavesTheProject (window),
                  "(read from source) File > Save Project File... sits after the two Opens, greyed exactly as they "
                  "are, and does the close question's Save");
    report.check (saveButtonSavesTheProject (window) && onlyTheMenuSavesAFlatCopy (window),
                  "(read from source) the Save button saves the project too, and says so; the flat copy is on the "
                  "File menu only");
    report.check (asksOnlyTheFirstTime (window),
                  "(read from source) a project saved before is written again straight away; the window is only for "
                  "the first time; both write the same way");
}
} // namespace bv::selftest
