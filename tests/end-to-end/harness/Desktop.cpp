/*
 * Runs a window manager on a virtual display, and lets a test look at that display and act on it.
 * Looking goes through one Xlib connection, and pixels are read from the root window, so they show
 * whatever lies on top. Acting goes through xdotool and wmctrl, each run to its end before the
 * method returns. A Spot is measured from the window that both the server and the window manager
 * hold to be focused, so one has to be there before a method that takes a Spot is called.
 */
#include "end-to-end/harness/Desktop.h"

#include "end-to-end/harness/Waiting.h"

#include <algorithm>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace bv::test
{
namespace
{
/** It makes the file "ready" in `folder` once it manages windows. */
juce::StringArray windowManagerCommand (const juce::File& folder)
{
    // None of the user's own settings, and no mouse bindings: clicks go straight to the program.
    const auto settings = folder.getChildFile ("rc.xml");
    settings.replaceWithText (R"(<openbox_config xmlns="http://openbox.org/3.4/rc"><mouse/></openbox_config>)");

    return { "env",           "XDG_CACHE_HOME=" + folder.getFullPathName(),
             "openbox",       "--sm-disable",
             "--config-file", settings.getFullPathName(),
             "--startup",     "touch " + folder.getChildFile ("ready").getFullPathName().quoted() };
}

XWindowAttributes attributesOf (Display* display, Window window)
{
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    return attributes;
}

// Takes the pixel as eight bits each of red, green and blue, from the top down: 0xff8000 gives
// 255, 128, 0.
Colour colourOf (unsigned long pixel)
{
    const auto value = static_cast<int> (pixel);
    return { (value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff };
}

Window activeWindow (Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;

    XGetWindowProperty (display, XDefaultRootWindow (display), XInternAtom (display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                        False, AnyPropertyType, &type, &format, &count, &remaining, &data);

    // Xlib hands out 32-bit properties as an array of long, the size of a Window. Without the
    // property the count is 0, and so is the answer.
    const auto window = count == 1 ? *reinterpret_cast<const Window*> (data) : 0;
    XFree (data);
    return window;
}
} // namespace

Desktop::Desktop()
    : windowManager (windowManagerCommand (files.folder), files / "log"),
      connection (XOpenDisplay (nullptr), XCloseDisplay)
{
    if (connection == nullptr)
        throw std::runtime_error ("Could not connect to the display");

    // On a busy machine a key can stay down for long enough to repeat.
    XAutoRepeatOff (connection.get());
    // Xlib keeps requests in a buffer: this makes sure that the server has acted on the last one
    // before any key is pressed.
    XSync (connection.get(), False);

    waitFor ("the window manager", [this] { return (files / "ready").exists(); });
}

juce::String Desktop::focusedTitle() const
{
    return titleOf (focusedWindow());
}

bool Desktop::showsPopup (const juce::String& title) const
{
    // Only the root's direct children are looked at. Openbox wraps the windows it manages in
    // frames of its own, so their titles sit further down.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree (connection.get(), XDefaultRootWindow (connection.get()), &root, &parent, &children, &count);

    const auto isShown = [&] (Window window)
    { return attributesOf (connection.get(), window).map_state == IsViewable && titleOf (window) == title; };

    const auto found = std::any_of (children, children + count, isShown);
    XFree (children);
    return found;
}

Colour Desktop::colourAt (Spot spot) const
{
    const auto [x, y] = onScreen (spot);
    auto* image = XGetImage (connection.get(), XDefaultRootWindow (connection.get()), x, y, 1, 1, AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    const auto colour = colourOf (XGetPixel (image, 0, 0));
    XDestroyImage (image);
    return colour;
}

bool Desktop::showsAnyBetween (Spot topLeft, Spot bottomRight, const std::function<bool (Colour)>& matches) const
{
    const auto [left, top] = onScreen (topLeft);
    const auto [right, bottom] = onScreen (bottomRight);

    // The right and bottom edges are left out: from x 10 to x 790 makes 780 columns. A reversed
    // rectangle must stop here, since a negative width would turn into a huge unsigned one.
    if (right <= left || bottom <= top)
        return false;

    auto* image =
        XGetImage (connection.get(), XDefaultRootWindow (connection.get()), left, top,
                   static_cast<unsigned> (right - left), static_cast<unsigned> (bottom - top), AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    auto found = false;

    for (int y = 0; y < image->height && ! found; ++y)
        for (int x = 0; x < image->width && ! found; ++x)
            found = matches (colourOf (XGetPixel (image, x, y)));

    XDestroyImage (image);
    return found;
}

void Desktop::keepPicture (const juce::File& file) const
{
    const auto root = XDefaultRootWindow (connection.get());
    const auto size = attributesOf (connection.get(), root);
    auto* image = XGetImage (connection.get(), root, 0, 0, static_cast<unsigned> (size.width),
                             static_cast<unsigned> (size.height), AllPlanes, ZPixmap);

    if (image == nullptr)
        throw std::runtime_error ("Could not read the screen");

    juce::MemoryOutputStream picture;
    // After this header come three bytes a pixel, row by row from the top: 2359296 bytes for a
    // screen of 1024 by 768.
    picture << "P6\n" << image->width << " " << image->height << "\n255\n";

    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
        {
            const auto [red, green, blue] = colourOf (XGetPixel (image, x, y));

            for (const auto channel : { red, green, blue })
                picture.writeByte (static_cast<char> (channel));
        }

    XDestroyImage (image);

    if (! file.getParentDirectory().createDirectory()
        || ! file.replaceWithData (picture.getData(), picture.getDataSize()))
        throw std::runtime_error ("Could not write " + file.getFullPathName().toStdString());
}

void Desktop::press (const juce::String& key) const
{
    run ({ "xdotool", "key", "--delay", "0", key });
}

void Desktop::type (const juce::String& text) const
{
    run ({ "xdotool", "type", text });
}

void Desktop::drag (Spot from, Spot to) const
{
    // Both points are worked out before the button goes down, as a click may move the focus that
    // they are measured from. A popup over the start would take the click itself.
    const auto start = onScreen (from), end = onScreen (to);
    waitFor ("the splash to go", [&] { return ! isUnderAPopup (start); });

    const auto moveTo = [] (Spot spot) { return " mousemove " + juce::String (spot.x) + " " + juce::String (spot.y); };

    // Left where it is, the pointer would bring up a tooltip, which could take the next click.
    const auto moves = moveTo (start) + " mousedown 1" + moveTo (end) + " mouseup 1" + moveTo ({ 0, 0 });
    // One xdotool call makes all the moves in order. A click at 10, 20 on the screen becomes:
    // xdotool mousemove 10 20 mousedown 1 mousemove 10 20 mouseup 1 mousemove 0 0.
    run (juce::StringArray::fromTokens ("xdotool" + moves, false));
}

void Desktop::closeWindow() const
{
    // With -i the window goes by its number, and -c asks it to close, so the program can still put
    // a question first.
    run ({ "wmctrl", "-i", "-c", juce::String (focusedWindow()) });
}

Window Desktop::focusedWindow() const
{
    Window window = 0;
    int revertTo = 0;
    XGetInputFocus (connection.get(), &window, &revertTo);

    // Until the window manager agrees, the focus may still be on its way somewhere else.
    return window == activeWindow (connection.get()) ? window : 0;
}

juce::String Desktop::titleOf (Window window) const
{
    XTextProperty name {};

    if (XGetWMName (connection.get(), window, &name) == 0 || name.value == nullptr)
        return {};

    const auto title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value));
    XFree (name.value);
    return title;
}

bool Desktop::isUnderAPopup (Spot screenSpot) const
{
    // Translating from the root to the root leaves the point where it is. The call is made for its
    // last result, the root's child that lies uppermost there.
    const auto root = XDefaultRootWindow (connection.get());
    Window topmost = 0;
    XTranslateCoordinates (connection.get(), root, root, screenSpot.x, screenSpot.y, &screenSpot.x, &screenSpot.y,
                           &topmost);

    return attributesOf (connection.get(), topmost).override_redirect != 0;
}

// A negative coordinate is first added to the window's size. In an 800 by 600 window whose corner
// is at 100, 50 on the screen, the Spot -10, 20 becomes 790, 20 and then 890, 70.
Spot Desktop::onScreen (Spot spot) const
{
    const auto window = focusedWindow();
    const auto size = attributesOf (connection.get(), window);

    Spot result;
    Window child = 0;
    XTranslateCoordinates (connection.get(), window, XDefaultRootWindow (connection.get()),
                           spot.x < 0 ? size.width + spot.x : spot.x, spot.y < 0 ? size.height + spot.y : spot.y,
                           &result.x, &result.y, &child);
    return result;
}
} // namespace bv::test
