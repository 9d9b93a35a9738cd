// At every frame of a window, asks Xlib whether events already sit in its queue, and if so posts a
// message that runs the event loop's callback for that connection. The define must precede the
// first JUCE header, which reads it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "window/StrandedEvents.h"

#if JUCE_LINUX
#if __has_include(<juce_events/native/juce_EventLoopInternal_linux.h>)
#include <juce_events/native/juce_EventLoopInternal_linux.h>
#else
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif
#endif

namespace bv
{
namespace
{
void rescueStrandedEvents()
{
#if JUCE_LINUX
    // QueuedAlready only counts; it neither reads the connection nor flushes.
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto& xlib = *juce::X11Symbols::getInstance();

    // Later, because an event may destroy the very window whose frame this is.
    if (display != nullptr && xlib.xEventsQueued (display, QueuedAlready) > 0)
        juce::MessageManager::callAsync ([connection = xlib.xConnectionNumber (display)]
                                         { juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection); });
#endif
}
} // namespace

StrandedEventRescue::StrandedEventRescue (juce::Component& window) : frames (&window, rescueStrandedEvents) { }
} // namespace bv
