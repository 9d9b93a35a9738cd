#pragma once

#include "end-to-end/harness/Process.h"
#include "support/ScratchFolder.h"
#include "support/VirtualDisplay.h"

#include <functional>

struct _XDisplay;

namespace bv::test
{
/** A point in the window that has the focus. A negative coordinate counts from its right or its bottom edge. */
struct Spot
{
    int x = 0;
    int y = 0;
};

struct Colour
{
    int red = 0, green = 0, blue = 0;
};

/** A private display with a window manager, and a user's eyes and hands on it. The hands return once the server has
    their input, which the program then reads in order.
*/
class Desktop
{
public:
    Desktop();

    /** The title of the window that has the focus; empty when none has. */
    juce::String focusedTitle() const;

    /** Whether a window of this title is on the screen that the window manager does not look after, such as a menu. */
    bool showsPopup (const juce::String& title) const;

    Colour colourAt (Spot) const;

    /** Whether any pixel in the rectangle between these corners is of a colour that `matches`. */
    bool showsAnyBetween (Spot topLeft, Spot bottomRight, const std::function<bool (Colour)>& matches) const;

    /** Writes what the screen shows now as a picture (PPM). Throws when it cannot. */
    void keepPicture (const juce::File& file) const;

    /** Keys go by their X11 names: "r", "Return", "ctrl+a". */
    void press (const juce::String& key) const;
    void type (const juce::String& text) const;
    void click (Spot spot) const { drag (spot, spot); }
    void drag (Spot from, Spot to) const;

    /** As the button in the title bar does. */
    void closeWindow() const;

private:
    unsigned long focusedWindow() const;
    juce::String titleOf (unsigned long window) const;
    bool isUnderAPopup (Spot screenSpot) const;
    Spot onScreen (Spot) const;

    const ScratchFolder files;
    const VirtualDisplay display;
    const Process windowManager;
    const std::unique_ptr<_XDisplay, int (*) (_XDisplay*)> connection;
};
} // namespace bv::test
