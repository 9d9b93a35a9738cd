#include "window/MainComponent.h"

#include "operations/RepeatedAudio.h"
#include "ui/controls/Boxes.h"
#include "window/Messages.h"
#include "window/rules/BusyKeys.h"

namespace bv
{
namespace
{
double secondsOf (int64 samples, double rate)
{
    return static_cast<double> (samples) / std::max (rate, 1.0);
}
} // namespace

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    // Keys that the edit bar has no use for come up to its parent, and must not act behind its back.
    if (editBox != nullptr)
        return false;

    const auto action = preferences.keymap.find (key);
    const auto handling = keyHandling (action, situation());

    if (handling == KeyHandling::act)
        perform (action);

    return handling != KeyHandling::passOn;
}

void MainComponent::perform (Action action)
{
    constexpr double zoomInFactor = 0.6;

    switch (action)
    {
        case Action::playStop: recorder.spaceKey(); break;
        case Action::punchAndRoll: startTake (true); break;
        case Action::record: startTake (false); break;
        case Action::keepTake: recorder.finishTake(); break;
        case Action::abandonTake: recorder.abandonTake(); break;
        case Action::deleteSelection: doDelete(); break;
        case Action::roomTone: doRoomTone(); break;
        case Action::selectAll: selectAll(); break;
        case Action::undo: stepHistory (&Chapter::undo); break;
        case Action::redo: stepHistory (&Chapter::redo); break;
        case Action::zoomIn: zoom (zoomInFactor); break;
        case Action::zoomOut: zoom (1.0 / zoomInFactor); break;
        case Action::fitChapter: waveView.fitAll(); break;
        case Action::fitSelection: fitSelection(); break;
        case Action::none: break;
    }
}

void MainComponent::startTake (bool rollIn)
{
    if (isBusy())
        return;

    if (recorder.deviceManager.getCurrentAudioDevice() == nullptr)
        return recorder.onError ("No audio device is open. Choose your interface under Settings, then try again.");

    recorder.punch (rollIn);

    // After a crash the take is laid into the chapter as saved, so that must be the one it was punched into. Saving
    // also stops the new file from being mistaken for a project's take of the same name.
    autosave (true);
}

void MainComponent::setSpeed (double speed)
{
    recorder.setSpeed (speed);
    refreshTooltips();
    refresh();
}

void MainComponent::zoom (double factor)
{
    waveView.show (waveView.viewport().zoomedAbout (waveView.getWidth() / 2, factor));
}

void MainComponent::fitSelection()
{
    constexpr double shareFilled = 0.8;
    constexpr double shareBefore = 0.1;

    if (! recorder.hasSelection())
        return;

    const auto selection = recorder.selection();
    auto view = waveView.viewport();
    view.samplesPerPixel = static_cast<double> (selection.length()) / std::max (shareFilled * view.width, 1.0);
    view.scroll = selection.start - static_cast<int64> (view.samplesPerPixel * view.width * shareBefore);
    waveView.show (view.clamped());
}

void MainComponent::listenToRecorder()
{
    recorder.onError = [] (const juce::String& message) { showWarning ("Not recording", message); };
    recorder.onPlaybackStarting = [this] { seedPreview(); };

    recorder.onTakeKept = [this] (const juce::File& take)
    {
        checkTakeIntegrity (take);
        return autosave (true);
    };

    recorder.onDropouts = [this] (int64 dropped, double rate, int64 firstAt, int numDropouts)
    {
        if (firstAt >= 0)
            recorder.placeCursor (firstAt);

        showWarning ("Dropout in that take",
                     messages::dropouts (secondsOf (dropped, rate), numDropouts, secondsOf (firstAt, facts.rate())));
    };

    recorder.onShortTake = [this] (int64 kept, int64 lost, double rate)
    {
        showWarning ("Part of that take was not saved",
                     messages::shortTake (secondsOf (kept, rate), secondsOf (lost, rate), sessionFolder));
    };
}

/** Warns, once in a run, of a driver that hands the same buffer over twice. */
void MainComponent::checkTakeIntegrity (const juce::File& take)
{
    constexpr double fractionWorthAWarning = 0.005;
    auto* device = recorder.deviceManager.getCurrentAudioDevice();

    if (warnedRepeats || device == nullptr)
        return;

    jobs.startQuietly (
        [this, take, period = device->getCurrentBufferSizeSamples()] (const Progress&)
        {
            // A take that cannot be read, or a period too short to tell anything by, gives 0.
            juce::String error;
            const auto fraction = repeatedAudioFraction (take, period, error);

            return [this, fraction]
            {
                if (fraction >= fractionWorthAWarning && ! std::exchange (warnedRepeats, true))
                    showWarning ("This take has repeated audio in it", messages::repeatedAudio (fraction));
            };
        });
}
} // namespace bv
