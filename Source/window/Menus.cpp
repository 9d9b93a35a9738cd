/*
 * Names the menu bar's headings, whose positions, from File at 0 to Help at 3, reach buildMenu()
 * as its index.
 */
#include "window/Menus.h"

#include "window/MainComponent.h"

namespace bv
{
juce::StringArray Menus::getMenuBarNames()
{
    return { "File", "Edit", "Mastering", "Help" };
}

juce::PopupMenu Menus::getMenuForIndex (int index, const juce::String&)
{
    return owner.buildMenu (index);
}

void Menus::menuItemSelected (int id, int)
{
    owner.runMenuItem (id);
}
} // namespace bv
