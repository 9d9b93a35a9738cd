/*
 * Writes the chapter, or a part of it, to an audio file, by way of the export panel, a selection
 * or a flat copy. Each way turns back when a job is running or there is no audio, has
 * chooseAudioTarget supply the file, and gives the writing to a job. The job returns a completion,
 * and it is there that results and errors are shown, not in the writing itself.
 */
#include "window/MainComponent.h"

#include "operations/Export.h"
#include "ui/controls/Boxes.h"
#include "ui/panels/ExportPanel.h"
#include "window/Sidecar.h"

namespace bv
{
namespace
{
constexpr auto exportFailed = "Could not export";
constexpr auto selectionFailed = "Could not export the selection";
constexpr auto flatCopyFailed = "Could not save";

/** The completion of a job that has nothing to say unless it failed. */
JobRunner::Completion reportUnless (bool succeeded, const juce::String& title, const juce::String& error)
{
    // Title and error are captured by copy, as the job's own variables are gone by the time the
    // completion runs.
    return succeeded ? JobRunner::Completion() : [=] { showWarning (title, error); };
}
} // namespace

void MainComponent::showExport()
{
    if (isBusy() || facts.length() == 0 || exportPanel != nullptr)
        return;

    exportPanel = std::make_unique<ExportPanel>();
    exportPanel->setSettings (preferences.exportSettings);
    exportPanel->setChapterName (openName);
    exportPanel->onExport = [this] { writeExport(); };
    // Both callbacks belong to the panel that they close, so it is handed to retire instead of
    // being destroyed here in the middle of its own call.
    exportPanel->onCancel = exportPanel->onDone = [this] { retire (std::move (exportPanel)); };
    showPanel (*exportPanel);
}

void MainComponent::writeExport()
{
    if (! mayStartWriting (exportFailed))
        return;

    // Stored before the file is chosen, because the proposed name takes its extension from these
    // settings and startExport reads them again.
    preferences.exportSettings = exportPanel->settings();
    savePreferences();

    chooseAudioTarget ("Export the chapter", proposedFile (openName + preferences.exportSettings.fileExtension()),
                       exportFailed, [this] (const juce::File& file) { startExport (file); });
}

void MainComponent::startExport (const juce::File& file)
{
    if (exportPanel != nullptr)
        exportPanel->showExporting();

    // The settings are copied into the job, so a later change to the preferences cannot reach an
    // export under way.
    jobs.start ("Exporting",
                [this, file, settings = preferences.exportSettings] (const Progress& progress)
                {
                    AcxResult result;
                    juce::String error;
                    const bool written = exportChapter (chapter, file, settings, result, error, progress);

                    return [this, file, written, result, error]
                    {
                        // The panel may have been closed while the job ran, so it is looked up
                        // again here. A failure brings back its choices, and the warning comes
                        // with or without a panel.
                        if (exportPanel != nullptr && written)
                            exportPanel->showResult (result, file);
                        else if (exportPanel != nullptr)
                            exportPanel->showChoices();

                        if (! written)
                            showWarning (exportFailed, error);
                    };
                });
}

void MainComponent::exportSelection (SampleRange range)
{
    if (isBusy() || range.length() <= 0)
        return;

    const auto tag = positionTag (static_cast<double> (range.start) / facts.rate());

    // The range is in samples of the chapter as it was when the chooser opened. After an edit the
    // same numbers could cover other audio, so a changed version refuses the export.
    const auto write = [this, range, versionChosenFrom = chapter.version.load()] (const juce::File& file)
    {
        if (chapter.version != versionChosenFrom)
            return showWarning (selectionFailed, "The chapter has changed since that part was selected. Try again.");

        jobs.start ("Exporting the selection",
                    [this, range, file] (const Progress& progress)
                    {
                        juce::String error;
                        const bool written = exportRange (chapter, range.start, range.end, file, error, progress);
                        return reportUnless (written, selectionFailed, error);
                    });
    };

    chooseAudioTarget ("Export the selection", proposedFile (openName + " " + tag + ".wav"), selectionFailed, write);
}

/** The flat copy: the whole chapter as one plain WAV file, with a sidecar that says what is mastered. */
void MainComponent::saveProject()
{
    if (isBusy() || facts.length() == 0)
        return;

    const auto write = [this] (const juce::File& file)
    {
        // With head and tail at 0, nothing is asked for that would shift the audio against the
        // sidecar's positions, which count from the chapter's start.
        const ExportSettings asItPlays {
            .format = ExportSettings::wav24, .mono = facts.channels() == 1, .head = 0.0, .tail = 0.0
        };

        jobs.start ("Saving",
                    [this, file, asItPlays] (const Progress& progress)
                    {
                        AcxResult result;
                        juce::String error;
                        const bool written = exportChapter (chapter, file, asItPlays, result, error, progress);

                        // Only a finished copy gets a sidecar, and it is written within the job,
                        // before success is reported.
                        if (written)
                            writeSidecar (chapter, file);

                        return reportUnless (written, flatCopyFailed, error);
                    });
    };

    chooseAudioTarget ("Save the chapter", proposedFile (openName + " working.wav"), flatCopyFailed, write);
}
} // namespace bv
