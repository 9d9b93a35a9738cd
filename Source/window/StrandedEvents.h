#pragma once

#include <juce_events/juce_events.h>

namespace bv
{
/** While this lives, no key, click or request to repaint is left waiting for the next one.

    Under X11 the framework looks for events only when its connection has something to read. But painting, or asking
    the server anything, reads the connection too, and leaves the events that it finds in a queue. A closed box then
    stays on the screen, and a key does nothing, until the mouse moves. Elsewhere this does nothing.
*/
class StrandedEventRescue final : private juce::Timer
{
public:
    StrandedEventRescue();

private:
    void timerCallback() override;
};
} // namespace bv
