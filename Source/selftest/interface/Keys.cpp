/*
 * Takes one keymap through its defaults, rebinding and saving. The three checks share the map and
 * depend on their order: checkRebinding() leaves two actions without a key, and checkSaving()
 * counts those among the changes it expects to find written.
 */
#include "selftest/Groups.h"

#include "ui/keys/Keymap.h"

namespace bv::selftest
{
namespace
{
juce::KeyPress key (int code)
{
    return juce::KeyPress (code);
}

void checkTheDefaults (Report& report, const Keymap& map)
{
    const auto play = map.describe (Action::playStop), punch = map.describe (Action::punchAndRoll);
    report.check (map.find (key (juce::KeyPress::spaceKey)) == Action::playStop,
                  "space plays and stops out of the box");
    report.check (play == "space", "and says so in words a tooltip can use ({})", play);
    report.check (map.find (key ('`')) == Action::punchAndRoll, "the key under escape punches and rolls");
    report.check (punch == "~", "and is written the way the keycap is marked ({})", punch);
    report.check (map.find (key ('<')) == Action::undo, "shift and comma still undoes");
    report.check (map.find (key (juce::KeyPress::backspaceKey)) == Action::deleteSelection,
                  "and backspace deletes, like delete");
}

void checkRebinding (Report& report, Keymap& map)
{
    map.set (Action::roomTone, key ('r'));
    // The key is looked up from both sides: find() has to give the new action, and keyFor() on the
    // old one has to come back empty, which is key code 0.
    report.check (map.find (key ('r')) == Action::roomTone, "a key moved to another action follows it");
    report.check (map.keyFor (Action::record).getKeyCode() == 0,
                  "and comes off the one that had it, rather than doing both");

    // Record does not get the key back when room tone lets go of it, so from here on both are
    // unbound.
    map.unbind (Action::roomTone);
    report.check (map.find (key ('r')) == Action::none, "an unbound key does nothing");
}

void checkSaving (Report& report, Keymap& mapWithTwoUnbound)
{
    mapWithTwoUnbound.set (Action::fitChapter, key ('9'));
    const auto saved = mapWithTwoUnbound.toVar();

    // Starts from the defaults, so whatever the saved data does not mention keeps its default key.
    Keymap loaded;
    loaded.fromVar (saved);
    report.check (loaded.find (key ('9')) == Action::fitChapter, "a changed key survives being saved and loaded");
    report.check (loaded.find (key (juce::KeyPress::spaceKey)) == Action::playStop,
                  "and the ones left alone are still themselves");

    auto* changes = saved.getDynamicObject();
    // If the saved value is no object, the text stays empty, so the check fails instead of
    // following a null pointer.
    const auto numWritten = changes != nullptr ? juce::String (changes->getProperties().size()) : juce::String();
    // The three are room tone, unbound; record, which lost its key to room tone; and fit chapter,
    // moved from 0 to 9. A keymap written out in full would give a larger number.
    report.check (numWritten == "3", "and only the changes are written down ({} of them)", numWritten);

    loaded.resetToDefaults();
    report.check (loaded.keyFor (Action::fitChapter) == key ('0'), "putting the keys back restores the defaults");
}
} // namespace

void keyMap (Report& report)
{
    Keymap map;
    checkTheDefaults (report, map);
    checkRebinding (report, map);
    checkSaving (report, map);
}
} // namespace bv::selftest
