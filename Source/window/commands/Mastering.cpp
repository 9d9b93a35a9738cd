/*
 * Opens the mastering strip, lets its settings be heard through the recorder's preview, and runs
 * mastering and measuring as jobs. Opening the strip starts two measurements that are collected
 * later: one seeds the preview's leveler, the other tunes the de-esser. A change on the strip goes
 * straight to the preview, while applying it stores the settings, closes the strip and starts the
 * job. Mastering that succeeds is followed by a quiet new measurement.
 */
#include "window/MainComponent.h"

#include "operations/Mastering.h"
#include "operations/Measurement.h"
#include "ui/controls/Boxes.h"
#include "ui/panels/StripPanel.h"

namespace bv
{
void MainComponent::showStrip()
{
    if (! isIdle())
        return;

    // If the strip is already open it keeps the values the user has set, and just the measurements
    // and the preview below are started afresh.
    if (stripPanel == nullptr)
    {
        stripPanel = std::make_unique<StripPanel>();
        stripPanel->setSettings (preferences.masterSettings);
        wireStrip (*stripPanel);
        showPanel (*stripPanel);
    }

    inputLevel.start();

    // The sibilance figure is used at most once in a run, so after that there is no need to
    // measure it.
    if (! sibilantsMeasured)
        sibilantHz.start();

    pushPreview();
    recorder.preview.switchOn();
}

void MainComponent::wireStrip (StripPanel& panel)
{
    panel.onPlay = [this] { recorder.spaceKey(); };
    panel.onCancel = [this] { closeStrip(); };

    panel.onPlayFromStart = [this]
    {
        recorder.stop();
        recorder.placeCursor (0);
        recorder.play();
    };

    panel.onChange = [this]
    {
        // This comes first because it may move the de-esser knob, and the preview should get the
        // new position.
        measureSibilants();
        pushPreview();
    };

    panel.onApply = [this]
    {
        // The settings must be read before closeStrip() gives the panel away. doMaster() then
        // takes them from the preferences, and does nothing unless the transport is idle.
        preferences.masterSettings = stripPanel->settings();
        closeStrip();
        doMaster();
    };
}

void MainComponent::closeStrip()
{
    recorder.stop();
    recorder.preview.switchOff();
    // This can be running inside the panel's own onCancel or onApply, so the panel is handed on
    // and not destroyed on the spot.
    retire (std::move (stripPanel));
}

/** Starts the preview's leveler where the master's will start, so that the two sound alike from the first word. */
void MainComponent::seedPreview()
{
    const auto level = stripPanel != nullptr ? inputLevel.collect() : std::nullopt;

    if (! level)
        return;

    // A level that is not dynamic has no seed to give, so one left from earlier is removed.
    if (level->dynamic)
        recorder.preview.seed (level->levelDb, level->floorDb);
    else
        recorder.preview.clearSeed();
}

void MainComponent::pushPreview()
{
    const auto settings = stripPanel->settings();
    auto params = paramsFor (settings);
    params.raw = stripPanel->listeningMode() == StripPanel::raw;
    params.deessSolo = stripPanel->listeningMode() == StripPanel::esses;

    recorder.preview.setRollOff (settings.rollOffOn, settings.rollOffHz);
    recorder.preview.setParams (params);
}

/** The first time in a run that the de-esser is on, tunes it to the narrator's voice. */
void MainComponent::measureSibilants()
{
    // The flag is set only when the de-esser is on, so changes made with it off do not use up the
    // one attempt.
    if (! stripPanel->settings().deessOn || std::exchange (sibilantsMeasured, true))
        return;

    // No result counts as 0 and leaves the knob alone. A result of 6512.4 goes to the knob as it
    // is and shows as 6512 in the note.
    if (const auto hz = sibilantHz.collect().value_or (0.0); hz > 0.0)
    {
        stripPanel->deessHzKnob.setValue (hz);
        stripPanel->setNote ("Frequency set to " + juce::String (std::lround (hz))
                             + " Hz, measured from your own voice -- move it if you disagree");
    }
}

void MainComponent::doMaster()
{
    const auto range = selectionOrChapter();
    // Noted now, because the selection may be a different one by the time the job ends.
    const bool ofSelection = recorder.hasSelection();

    if (! isIdle() || ! facts.hasRawAudio (range))
        return;

    const auto finish = [this, ofSelection] (bool mastered, const juce::String& error)
    {
        if (! mastered)
            return showWarning ("Could not master", error);

        if (ofSelection)
            recorder.clearSelection();

        remeasure (false);
    };

    jobs.start (
        ofSelection ? "Mastering the selection" : "Mastering",
        [this, range, finish, folder = sessionFolder, settings = preferences.masterSettings] (const Progress& progress)
        {
            juce::String error;
            const bool mastered = masterRawWithin (chapter, folder, settings, range.start, range.end, error, progress);

            return [=] { finish (mastered, error); };
        });
}

/** Measures the chapter for the ACX lamps. Unless the user asked, it shows nothing and keeps nobody waiting. */
void MainComponent::remeasure (bool userAsked)
{
    if (facts.length() == 0 || (userAsked && isBusy()))
        return;

    const auto measure = [this, version = chapter.version.load()] (const Progress& progress) -> JobRunner::Completion
    {
        // An edit makes the measurement worthless, and the next job should not have to wait for it.
        const auto isStillWanted = [&] (double fraction) { return chapter.version == version && progress (fraction); };

        if (! isStillWanted (0.0))
            return {};

        // The measuring happens here, inside the job, while the capture is initialised. The
        // completion just stores the result, with the version it belongs to.
        return [this, version, result = measureChapter (chapter, isStillWanted)]
        { measurement.store (result, version); };
    };

    if (userAsked)
        jobs.start ("Testing", measure);
    else
        jobs.startQuietly (measure);
}
} // namespace bv
