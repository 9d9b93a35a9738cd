/*
 * Sets up the main window's content, ties its controls to commands and takes it all down again.
 * The constructor wires the controls before it chooses a session folder and opens the audio
 * device, and starts the timer last. After that, changes in the recorder or the devices, and the
 * start and end of a user's job, all lead to refresh(). The destructor first cuts off the timer,
 * the listeners and the worker, then finishes the take, and only then saves or discards the
 * session.
 */
#include "window/MainComponent.h"

#include "platform/UserFolders.h"
#include "project/Session.h"
#include "ui/panels/ExportPanel.h"
#include "ui/panels/StripPanel.h"
#include "ui/theme/LookAndFeel.h"
#include "ui/theme/Palette.h"
#include "window/DeviceOpening.h"
#include "window/widgets/EditBarBox.h"
#include "window/widgets/SettingsPane.h"

namespace bv
{
MainComponent::MainComponent (Surroundings& surroundingsToUse)
    : surroundings (surroundingsToUse),
      jobs ([this] (std::function<void()> completion) { surroundings.post (std::move (completion)); })
{
    constexpr int tickMs = 50;

    setOpaque (true);
    setWantsKeyboardFocus (true);
    addControls();
    wireButtons();
    wireTransportControls();
    listenToRecorder();
    jobs.onBusyChange = [this] { refresh(); };

    // Nothing can be edited while a job runs, so an autosave would only fall due in one if an edit came just before.
    // It would then wait for the disk that the job is filling, and hold the window for as long.
    jobs.beforeUsersJob = [this] { autosave (false); };

    if (! preferences.seenManual)
        helpButton.startPulse();

    workIn (newSessionFolder (surroundings.now()));

    recorder.addChangeListener (this);
    recorder.deviceManager.addChangeListener (this);
    surroundings.addDeviceTypes (recorder.deviceManager);
    recorder.inputClock = surroundings.inputClock();
    // Comes after addDeviceTypes(), so that a device of one of those types can be opened as well.
    // Any error is kept for the header to show.
    deviceError = openAudioDevice (recorder.deviceManager, preferences.deviceState);
    recorder.deviceManager.addAudioCallback (&recorder);

    header.refreshDevices (deviceError);
    refreshTooltips();
    refresh();
    // Calls resized() at once, so the controls must exist by now.
    setSize (1280, 800);
    startTimer (tickMs);
}

MainComponent::~MainComponent()
{
    stopTimer();
    recorder.removeChangeListener (this);
    recorder.deviceManager.removeChangeListener (this);

    // These all refer to things that are about to go.
    jobs.stop();
    closeSideWindows();

    // A gesture that the edit bar left open is dropped before the chapter is saved below.
    if (panelGesture)
        chapter.abandonGesture();

    // The take is kept, but it is too late to open a box about it.
    recorder.onDropouts = nullptr;
    recorder.onShortTake = nullptr;
    // Has to come before the autosave, or the saved session would lack this take.
    recorder.finishTake();

    if (leaving == Leaving::keep)
    {
        const bool saved = autosave (true);

        // A session that could not be brought up to date stays open, so that the next start offers it.
        if (! chapter.hasTakes())
            putAwayUnusedSession (sessionFolder);
        else if (saved)
            projectfiles::closeSession (sessionFolder);
    }
    else
    {
        // Listed before clear(), while the chapter still refers to its takes.
        const auto takes = chapter.takeFiles();
        chapter.clear();
        projectfiles::discardSession (sessionFolder, projectsFolder(), projectFolder, takes);
    }
}

void MainComponent::addControls()
{
    for (auto* child : std::initializer_list<juce::Component*> { &header, &waveView, &meterStrip, &recordButton,
                                                                 &transportButton, &clock, &preRollKnob, &readout })
        addAndMakeVisible (child);

    for (auto* button : std::initializer_list<juce::TextButton*> {
             &selectAllButton, &saveButton, &undoButton, &redoButton, &openButton, &gearButton, &helpButton,
             &masterButton, &punchButton, &exportButton, &deleteButton, &testButton })
    {
        button->setColour (juce::TextButton::buttonColourId, pal().raised);
        button->setColour (juce::TextButton::textColourOffId, pal().text);
        // A click on a button leaves the keyboard focus off it, so that keys go on reaching
        // keyPressed() here.
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }

    makeAccentButton (punchButton);
    makeAccentButton (exportButton);
}

void MainComponent::wireButtons()
{
    // clang-format off
    punchButton.onClick      = [this] { startTake (true); };
    undoButton.onClick       = [this] { stepHistory (&Chapter::undo); };
    redoButton.onClick       = [this] { stepHistory (&Chapter::redo); };
    deleteButton.onClick     = [this] { doDelete(); };
    selectAllButton.onClick  = [this] { selectAll(); };
    saveButton.onClick       = [this] { saveProjectFile ({}); };
    openButton.onClick       = [this] { chooseAndOpen(); };
    testButton.onClick       = [this] { remeasure (true); };
    masterButton.onClick     = [this] { showStrip(); };
    exportButton.onClick     = [this] { showExport(); };
    helpButton.onClick       = [this] { showManual(); };
    gearButton.onClick       = [this] { showDeviceSettings (SettingsPane::audio); };
    header.onLockupClick     = [this] { showAbout(); };
    // clang-format on

    header.onRename = [this] (const juce::String& title)
    {
        // The title lies outside the chapter, so changing it does not raise the chapter's version.
        // The autosave is therefore forced.
        openName = title;
        autosave (true);
        refresh();
    };

    waveView.onSpotEdit = [this] (juce::Point<int> screenPoint) { showEditBar (screenPoint); };
}

void MainComponent::wireTransportControls()
{
    recordButton.onClick = [this]
    {
        if (isTaking (recorder.state()))
            recorder.finishTake();
        else
            startTake (false);
    };

    transportButton.onClick = [this] { recorder.playOrPause(); };
    // Rounding to tenths stops floating-point errors from adding up over many steps. From 1.1, a
    // step of 0.1 gives 1.2, while a step of 0.04 gives 1.1 again.
    transportButton.onWheel = [this] (float step) { setSpeed (std::round ((recorder.speed() + step) * 10.0) / 10.0); };
    transportButton.onMiddleClick = [this] { setSpeed (1.0); };
    // The recorder takes whole seconds, so a knob value of 3.6 becomes 4.
    preRollKnob.onChange = [this] { recorder.preRollSeconds = static_cast<int> (std::lround (preRollKnob.value)); };
}

void MainComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &recorder.deviceManager)
    {
        // A working device makes the earlier error out of date. Without one, the error stays for
        // the header.
        if (recorder.deviceManager.getCurrentAudioDevice() != nullptr)
            deviceError.clear();

        savePreferences();
        header.refreshDevices (deviceError);
    }

    refresh();
}

// The SafePointer turns null when this component is deleted, and the action is then skipped. An
// empty action is allowed too. The result must be called on the message thread, where no deletion
// can come between the check and the call.
std::function<void()> MainComponent::whileAlive (std::function<void()> action)
{
    return [self = SafePointer<MainComponent> (this), action = std::move (action)]
    {
        if (self != nullptr && action)
            action();
    };
}

// The posted message clears the list only after the present callback has returned, so a child can
// retire itself from its own click. The caller's pointer was emptied by the move, so resized() and
// refresh() already see the child as gone.
void MainComponent::retire (std::unique_ptr<juce::Component> child)
{
    removeChildComponent (child.get());
    retired.push_back (std::move (child));
    surroundings.post (whileAlive ([this] { retired.clear(); }));
    resized();
    refresh();
}
} // namespace bv
