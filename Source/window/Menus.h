#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
class MainComponent;

/** The menu bar. It holds no state: the main component builds each menu as it opens, and runs the item chosen. */
class Menus : public juce::MenuBarModel
{
public:
    explicit Menus (MainComponent& ownerToServe) : owner (ownerToServe) { }

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int id, int topLevelMenuIndex) override;

private:
    MainComponent& owner;
};
} // namespace bv
