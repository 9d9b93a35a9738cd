/*
 * Turns each gesture into a MouseEvent built from remembered state: where the pointer is, where it
 * was pressed and what is held. Methods that take a point store it before they call the handler,
 * and each gesture answers the mouse itself so that calls chain.
 */
#include "support/Mouse.h"

namespace bv::test
{
juce::MouseEvent Mouse::event (int numClicks) const
{
    using Source = juce::MouseInputSource;
    const auto now = juce::Time::getCurrentTime();

    // The last argument says whether the mouse was dragged: pressed at (10, 10) and dragged to
    // (30, 10) it is true, and back at (10, 10) false again. Both times are now, so a press seems
    // to take no time.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), held,
                             Source::defaultPressure, Source::defaultOrientation, Source::defaultRotation,
                             Source::defaultTiltX, Source::defaultTiltY, &target, &target, now, pressedAt.toFloat(),
                             now, numClicks, position != pressedAt);
}

Mouse& Mouse::move (juce::Point<int> point)
{
    position = pressedAt = point;
    target.mouseMove (event());
    return *this;
}

Mouse& Mouse::leave()
{
    target.mouseExit (event());
    return *this;
}

Mouse& Mouse::press (juce::Point<int> point, int flags)
{
    position = pressedAt = point;
    held = flags;
    target.mouseDown (event());
    return *this;
}

Mouse& Mouse::drag (juce::Point<int> point)
{
    position = point;
    target.mouseDrag (event());
    return *this;
}

Mouse& Mouse::release()
{
    target.mouseUp (event());
    // Cleared only afterwards, so that mouseUp() still sees the button and keys.
    held = 0;
    return *this;
}

Mouse& Mouse::doubleClick (juce::Point<int> point)
{
    click (point).click (point);
    // Comes after both clicks are complete, with nothing held.
    target.mouseDoubleClick (event (2));
    return *this;
}

Mouse& Mouse::wheel (juce::Point<int> point, float deltaY, int flags)
{
    return wheel (point, { 0.0f, deltaY, false, false, false }, flags);
}

Mouse& Mouse::wheel (juce::Point<int> point, const juce::MouseWheelDetails& details, int flags)
{
    position = pressedAt = point;
    held = flags;
    target.mouseWheelMove (event(), details);
    held = 0;
    return *this;
}
} // namespace bv::test
