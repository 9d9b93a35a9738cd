#pragma once

#include "ui/keys/Keymap.h"

#include <functional>

namespace bv
{
/** The shortcut editor: click an action's row, then press its new key. Escape backs out, and Delete or Backspace
    leaves the action without a key. It edits the key map in place, which must outlive it.
*/
class KeymapPanel : public juce::Component
{
public:
    static constexpr int noRow = -1;

    explicit KeymapPanel (Keymap&);

    /** The row under a point, which is the number of its action, or noRow. */
    int rowAt (juce::Point<int>) const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    /** Called after every change made here. */
    std::function<void()> onChange;

    juce::TextButton resetButton { "Put the keys back" };

private:
    void setRow (int& which, int row);
    void finishChange();
    void paintRow (juce::Graphics&, const ActionEntry&) const;
    void paintKey (juce::Graphics&, Action, juce::Rectangle<int> box, bool waiting) const;

    Keymap& keymap;
    int selectedRow = noRow; ///< The row that waits for a key.
    int hoverRow = noRow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeymapPanel)
};
} // namespace bv
