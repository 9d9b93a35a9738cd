#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** While this lives, no key, click or request to repaint is left waiting for the next one.

    Under X11 the framework looks for events only when its connection has something to read. But painting, or asking
    the server anything, reads the connection too, and leaves the events that it finds in a queue. A closed box then
    stays on the screen, and a key does nothing, until the mouse moves. Elsewhere this does nothing.
*/
class StrandedEventRescue
{
public:
    /** It looks for them at every frame of this window. */
    explicit StrandedEventRescue (juce::Component& window);

private:
    juce::VBlankAttachment frames;
};
} // namespace bv
