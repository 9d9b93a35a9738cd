/*
 * Builds the settings tabs, hands each page to the tabbed component to own, and opens the one
 * asked for.
 */
#include "window/widgets/SettingsPane.h"

#include "ui/pages/About.h"
#include "ui/panels/DevicePanel.h"
#include "ui/panels/KeymapPanel.h"
#include "ui/theme/Palette.h"

namespace bv
{
SettingsPane::SettingsPane (juce::AudioDeviceManager& deviceManager, std::function<double()> inputSecondsBehind,
                            Keymap& keymap, std::function<void()> onKeysChanged, int tabToShow)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    // The final true makes the component delete the page that release gives up.
    const auto addOwnedTab = [this] (const char* name, std::unique_ptr<juce::Component> page)
    { addTab (name, pal().panel, page.release(), true); };

    auto keymapPanel = std::make_unique<KeymapPanel> (keymap);
    keymapPanel->onChange = std::move (onKeysChanged);

    addOwnedTab ("Audio", std::make_unique<DevicePanel> (deviceManager, std::move (inputSecondsBehind)));
    addOwnedTab ("Shortcuts", std::move (keymapPanel));
    addOwnedTab ("About", std::make_unique<About>());

    setOutline (0);
    // The tabs must be added in the order of the Tab enum, whose values serve as indexes. An index
    // of 7 opens About.
    setCurrentTabIndex (std::clamp<int> (tabToShow, audio, about));
    setSize (580, 560);
}
} // namespace bv
