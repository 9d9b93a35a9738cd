#include "ui/keys/Keymap.h"

#include <algorithm>
#include <utility>

namespace bv
{
namespace
{
using Key = juce::KeyPress;

/** The code of the plain key that a press stands in for when it is not itself bound, or 0. */
int standInFor (const Key& key)
{
    const auto code = key.getKeyCode();
    const auto typed = static_cast<int> (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()));

    if (code == Key::backspaceKey)
        return Key::deleteKey;

    for (const auto& [shifted, plain] : { std::pair { '<', ',' }, { '>', '.' }, { '+', '=' } })
        if (code == shifted || typed == shifted)
            return plain;

    // Ctrl-[ types the character of Escape, and Ctrl-M that of Return. Neither may end a take.
    if (typed < ' ' && typed != code)
        return 0;

    constexpr auto lastAsciiCharacter = 127;
    return typed <= lastAsciiCharacter ? typed : 0;
}

juce::Identifier storedName (Action action)
{
    return juce::String (static_cast<int> (action));
}
} // namespace

void Keymap::resetToDefaults()
{
    for (const auto& entry : entries())
        keys[indexOf (entry.action)] = Key (entry.defaultKeyCode);
}

void Keymap::set (Action action, const Key& key)
{
    const auto newKey = key; // `key` may be one of those about to be cleared.
    std::replace (keys.begin(), keys.end(), newKey, Key());
    keys[indexOf (action)] = newKey;
}

Action Keymap::findExactly (const Key& key) const
{
    if (! key.isValid())
        return Action::none;

    // Not finding it gives the number just past the last action, which is Action::none.
    return static_cast<Action> (std::find (keys.begin(), keys.end(), key) - keys.begin());
}

Action Keymap::find (const Key& key) const
{
    const auto action = findExactly (key);
    return action != Action::none ? action : findExactly (Key (standInFor (key)));
}

juce::String Keymap::describe (Action action) const
{
    const auto& key = keyFor (action);

    const std::pair<int, const char*> namedKeys[] {
        { 0, "" },
        { Key::tabKey, "tab" },
        { Key::returnKey, "return" },
        { Key::escapeKey, "esc" },
        { Key::spaceKey, "space" },
        { '`', "~" },
        { Key::backspaceKey, "backspace" },
        { Key::deleteKey, "delete" },
    };

    for (const auto& [code, name] : namedKeys)
        if (key.isKeyCode (code))
            return name;

    if (key.getTextCharacter() == '`')
        return "~";

    return key.getTextDescription()
        .replace ("command + ", "cmd ")
        .replace ("shift + ", "shift ")
        .replace ("option + ", "opt ")
        .replace ("alt + ", "alt ")
        .replace ("ctrl + ", "ctrl ");
}

juce::var Keymap::toVar() const
{
    const juce::DynamicObject::Ptr changed = new juce::DynamicObject;

    for (const auto& entry : entries())
        if (const auto& key = keyFor (entry.action); key != Key (entry.defaultKeyCode))
            changed->setProperty (storedName (entry.action), key.getTextDescription());

    return changed.get();
}

void Keymap::fromVar (const juce::var& stored)
{
    resetToDefaults();

    for (const auto& entry : entries())
        if (const auto name = storedName (entry.action); stored.hasProperty (name))
            keys[indexOf (entry.action)] = Key::createFromDescription (stored[name].toString());
}
} // namespace bv
