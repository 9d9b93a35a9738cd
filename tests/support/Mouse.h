#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv::test
{
/** A mouse that calls one component's handlers directly, so it needs no display. Points are the component's own. */
class Mouse
{
public:
    static constexpr int left = juce::ModifierKeys::leftButtonModifier;
    static constexpr int right = juce::ModifierKeys::rightButtonModifier;
    static constexpr int middle = juce::ModifierKeys::middleButtonModifier;
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

    explicit Mouse (juce::Component& component) : target (component) { }

    Mouse& move (juce::Point<int>);
    Mouse& leave();

    /** `flags` are the button and the keys held, such as `left | shift`. They last until release(). */
    Mouse& press (juce::Point<int>, int flags = left);
    Mouse& drag (juce::Point<int>);
    Mouse& release();

    Mouse& click (juce::Point<int> point, int flags = left) { return press (point, flags).release(); }
    Mouse& doubleClick (juce::Point<int>);

    Mouse& wheel (juce::Point<int>, float deltaY, int flags = 0);
    Mouse& wheel (juce::Point<int>, const juce::MouseWheelDetails&, int flags = 0);

private:
    juce::MouseEvent event (int numClicks = 1) const;

    juce::Component& target;
    juce::Point<int> position, pressedAt;
    int held = 0;
};
} // namespace bv::test
