#pragma once

#include "ui/keys/Action.h"

#include <array>

namespace bv
{
/** The key of each action: at most one, and at first the default. A plain value. */
class Keymap
{
public:
    Keymap() { resetToDefaults(); }

    void resetToDefaults();

    /** Gives the action this key, and takes it from any other action that had it. */
    void set (Action, const juce::KeyPress&);

    void unbind (Action action) { keys[indexOf (action)] = {}; }

    /** The action's key, whose code is 0 when it has none. */
    const juce::KeyPress& keyFor (Action action) const { return keys[indexOf (action)]; }

    /** The action that a key press triggers, or Action::none. A key that is not itself bound may stand in for one
        that is: backspace for delete, < > + for , . = and any key for the character that it types.
    */
    Action find (const juce::KeyPress&) const;

    /** The action's key in a word or two, for tooltips and menus. Empty when it has none. */
    juce::String describe (Action) const;

    /** The keys that differ from the defaults, as an object for the preferences. */
    juce::var toVar() const;

    /** The defaults, changed by whatever toVar() stored. */
    void fromVar (const juce::var&);

    std::array<juce::KeyPress, numActions> keys;

private:
    static std::size_t indexOf (Action action) { return static_cast<std::size_t> (action); }

    Action findExactly (const juce::KeyPress&) const;
};
} // namespace bv
