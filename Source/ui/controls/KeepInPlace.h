#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** Call this on a window straight after it is first shown, so that it opens where it was put.

    Under X11 a window's first paint sends it to where the framework last saw it. Left until later, that can be the
    corner of the screen, where the window manager had it for a moment while giving it a frame.
*/
inline void keepInPlace (juce::Component& window)
{
    if (auto* peer = window.getPeer())
    {
        window.repaint();
        peer->performAnyPendingRepaintsNow();
    }
}
} // namespace bv
