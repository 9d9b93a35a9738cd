/*
 * Saves a chapter whose audio lies in two places, the session and a separate folder of rendered
 * files, then deletes both and opens the project from its own folder alone.
 */
#include "platform/Json.h"
#include "project/ProjectWriter.h"
#include "selftest/review/Review.h"

namespace bv::selftest
{
void savingRenderedAudio (Report& report, const ScratchFolder& scratch)
{
    constexpr auto renderName = "739284615-0001.wav";
    const auto session = scratch / "Session one.quiloproj";
    const auto masters = scratch / "app data/masters";
    const auto project = scratch / "Whole.quiloproj";

    Chapter chapter;
    appendTake (report, chapter, writeToneWav (report, session.getChildFile ("take1.wav"), 1.0));
    appendTake (report, chapter, writeToneWav (report, masters.getChildFile (renderName), 1.0));

    projectfiles::CopyMap copies;
    juce::String error;
    // The last argument is what tells the writer where else to look: the rendered file is not in
    // the session folder.
    const auto saved =
        projectfiles::write (parseJson (chapter.toJson ("x")), project, session, {}, copies, error, {}, { masters });
    report.check (saved && project.getChildFile (renderName).existsAsFile(),
                  "told where the rendered audio is, Save copies it into the project: {}", error);

    // Both folders must be gone before the project is reopened; otherwise a reference back to
    // either could still be followed and hide a missing copy.
    const auto bothGone = masters.getParentDirectory().deleteRecursively() && session.deleteRecursively();
    const Reopened whole (project);
    report.check (bothGone && whole.opened && whole.chapter.length() == chapter.length(),
                  "so it opens with the session and the application-data folder both gone -- another machine, a "
                  "restored backup: {}",
                  whole.opened ? juce::String (whole.chapter.length()) + " samples" : whole.error);
}
} // namespace bv::selftest
