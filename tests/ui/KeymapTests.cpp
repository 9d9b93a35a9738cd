/*
 * Checks the keymap on its own, then the panel that edits it. The first tests look presses up and
 * pass bindings through their stored form. The fixture joins a keymap to a panel and counts the
 * panel's change reports: a click on a row makes the panel wait, the next key binds or unbinds
 * that action, and the tests read the outcome from the keymap. The last test measures the painted
 * rows.
 */
#include "support/Mouse.h"
#include "ui/panels/KeymapPanel.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{
using Key = juce::KeyPress;
constexpr auto shift = Mouse::shift, ctrl = Mouse::ctrl;

TEST (Keys, AnUnboundPressStandsInForAPlainKeyButAControlCharacterDoesNot)
{
    // A press here is a key code, its modifiers and the character it typed. Ctrl turns [ into 27,
    // m into 13 and h into 8, the characters of escape, return and backspace, so a lookup by
    // character alone would take ctrl H for the backspace that deletes.
    const std::pair<Key, Action> cases[] {
        { { 'R', shift, 'R' }, Action::record },
        { { '>', shift, '>' }, Action::redo },
        { { '=', shift, '+' }, Action::zoomIn },
        { { '+', 0, '+' }, Action::zoomIn },
        { { Key::deleteKey, 0, 127 }, Action::deleteSelection },
        { { Key::backspaceKey, 0, 8 }, Action::deleteSelection },
        { { Key::returnKey, shift, 13 }, Action::keepTake },
        { { '[', ctrl, 27 }, Action::none },
        { { '3', ctrl, 27 }, Action::none },
        { { 'm', ctrl, 13 }, Action::none },
        { { 'h', ctrl, 8 }, Action::none },
        { { 127, ctrl, 127 }, Action::none },
        { { Key::F1Key, 0, 0 }, Action::none },
    };

    Keymap keymap;
    keymap.unbind (Action::selectAll); // An action without a key must not catch a press without a character.

    for (const auto& [key, action] : cases)
        EXPECT_EQ (keymap.find (key), action) << key.getTextDescription();

    keymap.set (Action::undo, Key ('z'));
    EXPECT_EQ (keymap.find ({ '<', shift, '<' }), Action::none);
}

TEST (Keys, ABoundKeyIsDescribedShortlyAndSurvivesBeingStored)
{
    const std::pair<Key, const char*> cases[] {
        { { 'z', ctrl | shift, 26 }, "ctrl shift Z" },
        { { '[', ctrl, 27 }, "ctrl [" },
        { { '#', 0, '#' }, "#" },
        { { '+', shift, '+' }, "shift +" },
        { { Key::F5Key, 0, 0 }, "F5" },
        { { Key::tabKey, 0, 9 }, "tab" },
    };

    for (const auto& [key, text] : cases)
    {
        // Description and lookup are asked of the second keymap, so they rest on what went through
        // the var.
        Keymap keymap, loaded;
        keymap.set (Action::zoomOut, key);
        loaded.fromVar (keymap.toVar());

        EXPECT_EQ (loaded.describe (Action::zoomOut), text);
        EXPECT_EQ (loaded.find (key), Action::zoomOut) << text;
    }
}

TEST (Keys, WhatIsNotAnObjectLoadsAsTheDefaults)
{
    for (const auto& stored : { juce::var(), juce::var ("r"), juce::var (juce::Array<juce::var> { 1 }) })
    {
        Keymap keymap;
        // Without this the keymap would already equal the defaults, and a load that did nothing
        // would pass.
        keymap.unbind (Action::record);
        keymap.fromVar (stored);
        EXPECT_EQ (keymap.keys, Keymap().keys);
    }
}

class ShortcutEditor : public testing::Test
{
protected:
    ShortcutEditor()
    {
        panel.onChange = [this] { ++changes; };
    }

    // Rows are 30 pixels high and start at 36, so an action numbered 2 is clicked at y = 96, the
    // top of its row.
    void clickRow (Action action) { Mouse (panel).click ({ 100, 36 + 30 * static_cast<int> (action) }); }

    juce::ScopedJuceInitialiser_GUI gui;
    // The panel edits this very keymap, so it must be constructed before the panel and outlive it.
    Keymap keymap;
    KeymapPanel panel { keymap };
    int changes = 0;
};

TEST_F (ShortcutEditor, TheNextKeyIsBoundOrUnbindsAndTheButtonPutsAllBack)
{
    clickRow (Action::fitSelection);
    EXPECT_TRUE (panel.keyPressed (Key ('r')));
    EXPECT_EQ (keymap.find (Key ('r')), Action::fitSelection);
    // The binding has used up the wait, so the panel does not claim a second key.
    EXPECT_FALSE (panel.keyPressed (Key ('x')));

    for (const auto& [action, code] :
         { std::pair { Action::undo, Key::backspaceKey }, { Action::redo, Key::deleteKey } })
    {
        clickRow (action);
        panel.keyPressed (Key (code));
        EXPECT_FALSE (keymap.keyFor (action).isValid());
    }

    panel.resetButton.onClick();
    EXPECT_EQ (keymap.keys, Keymap().keys);
    // One binding, two unbindings and the reset make four; the refused x is not reported.
    EXPECT_EQ (changes, 4);
}

TEST_F (ShortcutEditor, EveryWayOfBackingOutChangesNothing)
{
    // These run while the panel waits for the key of playStop; the second clicks the waiting row
    // again.
    const std::function<void()> waysOut[] {
        [this] { EXPECT_TRUE (panel.keyPressed (Key (Key::escapeKey))); },
        [this] { clickRow (Action::playStop); },
        [this] { clickRow (Action::none); },
        [this] { panel.focusLost (juce::Component::focusChangedDirectly); },
    };

    for (const auto& backOut : waysOut)
    {
        clickRow (Action::playStop);
        backOut();
        EXPECT_FALSE (panel.keyPressed (Key ('x')));
    }

    EXPECT_EQ (keymap.keys, Keymap().keys);
    EXPECT_EQ (changes, 0);
}

TEST_F (ShortcutEditor, EachDescriptionBeginsInItsOwnColumnAfterTheNames)
{
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
    const auto inkIn = [&] (juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += picture.getPixelAt (x, y) != pal().panel ? 1 : 0;

        return count;
    };

    // Names short enough to leave the end of their column bare.
    for (const auto action : { Action::record, Action::deleteSelection, Action::undo, Action::redo })
    {
        SCOPED_TRACE (static_cast<int> (action));
        const auto row = juce::Rectangle (0, 36 + 30 * static_cast<int> (action), 460, 30);

        // withX moves the whole rectangle and withRight then trims it, so this order gives columns
        // 120 to 175 for the gap and 176 to 185 for the start of the description.
        EXPECT_EQ (inkIn (row.withX (120).withRight (176)), 0);
        EXPECT_GT (inkIn (row.withX (176).withRight (186)), 0);
    }
}
} // namespace
} // namespace bv::test
