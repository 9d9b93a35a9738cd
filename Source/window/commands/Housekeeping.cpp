#include "window/MainComponent.h"

#include "ui/controls/Boxes.h"
#include "window/Messages.h"
#include "window/rules/AbandonedPanel.h"

namespace bv
{
void MainComponent::timerCallback()
{
    keepKeyboardFocus();

    if (panelAbandoned (panelGesture, editBox != nullptr))
        abandonPanelEdits();

    recorder.followChapterRate();
    checkForStuckGesture();
    watchDevice();
    watchDisk();
    refresh();

    if (autosaveCadence.tick (chapter.version, savedVersion))
        autosave (false);

    flushPendingRender();

    if (! recoveryOffered && surroundings.isOnScreen (*this))
    {
        recoveryOffered = true;
        offerRecovery();
    }
}

void MainComponent::keepKeyboardFocus()
{
    if (hasKeyboardFocus (true) || dynamic_cast<juce::MenuBarComponent*> (getCurrentlyFocusedComponent()) != nullptr)
        return;

    // Asking for the focus while the window lacks it would take it from another window, or another application.
    if (isShowing() && getPeer()->isFocused())
        grabKeyboardFocus();
}

void MainComponent::checkForStuckGesture()
{
    const bool dragging = juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
    const bool buttonDown = dragging && juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown();

    if (stuckDrag.tick (dragging, buttonDown))
        releaseStuckGesture();
}

void MainComponent::releaseStuckGesture()
{
    waveView.cancelGesture();

    // The framework takes an event with no button in it for the mouse-up that was lost.
    if (auto* peer = getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (juce::Desktop::getMousePosition()).toFloat(),
                                juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
}

void MainComponent::watchDevice()
{
    const auto ended = recorder.stopIfDeviceIsQuiet (surroundings.millisecondCounter());
    const bool takeWasCutOff = recorder.keepCutOffTake();

    if (ended != TransportState::idle || takeWasCutOff)
        showWarning ("The audio device stopped", messages::deviceStopped (isTaking (ended) || takeWasCutOff));
}

void MainComponent::watchDisk()
{
    constexpr int ticksBetweenLooks = 20;
    spaceTicks = isTaking (recorder.state()) ? spaceTicks + 1 : 0;
    const bool looksAtRoom = spaceTicks >= ticksBetweenLooks;

    if (looksAtRoom)
        spaceTicks = 0;

    // A take whose file refused audio is told of by its own report of what did not reach the disk.
    if (recorder.finishTakeIfDiskFails (looksAtRoom) == Recorder::DiskTrouble::nearlyFull)
        showWarning ("The disk is nearly full", messages::diskNearlyFull (sessionFolder));
}
} // namespace bv
