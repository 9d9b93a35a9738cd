/*
 * Opens the settings, manual and about windows, keeps track of them so that they can be closed in
 * time, and writes the preferences to disk.
 */
#include "window/MainComponent.h"

#include "ui/controls/SideWindow.h"
#include "ui/pages/About.h"
#include "ui/pages/Manual.h"
#include "window/DeviceOpening.h"
#include "window/widgets/SettingsPane.h"

namespace bv
{
void MainComponent::showDeviceSettings (int tab)
{
    // Runs when the user changes a key, so that the tooltips match and the change is kept.
    const auto onKeysChanged = [this]
    {
        refreshTooltips();
        savePreferences();
    };

    auto pane = std::make_unique<SettingsPane> (
        recorder.deviceManager, [this] { return recorder.secondsBehindTheVoice(); }, preferences.keymap, onKeysChanged,
        tab);
    keepTrackOf (openSideWindow ("Settings", std::move (pane), Resizable::no));
}

void MainComponent::showManual()
{
    // The exchange makes this happen once: the first showing stops the button's pulse and records
    // that the manual was seen.
    if (! std::exchange (preferences.seenManual, true))
    {
        helpButton.stopPulse();
        savePreferences();
    }

    keepTrackOf (Manual::show (preferences.keymap));
}

void MainComponent::showAbout()
{
    keepTrackOf (openSideWindow ("About Quilo", std::make_unique<About>(), Resizable::yes));
}

/** These windows delete themselves, but must not outlive the device manager and the key map that they refer to. */
void MainComponent::keepTrackOf (juce::Component* sideWindow)
{
    // A window that has deleted itself leaves a null entry behind, which is swept out before the
    // next is added.
    std::erase (sideWindows, nullptr);
    sideWindows.emplace_back (sideWindow);
}

void MainComponent::closeSideWindows()
{
    for (auto& window : sideWindows)
        window.deleteAndZero();
}

void MainComponent::savePreferences()
{
    // Read from the device manager at each save, so that the file gets the present audio setup
    // whatever the save was for.
    preferences.deviceState = savedStateOf (recorder.deviceManager);
    preferences.write (preferencesFile());
}
} // namespace bv
