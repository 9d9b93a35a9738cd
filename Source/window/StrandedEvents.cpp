#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "window/StrandedEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace bv
{
StrandedEventRescue::StrandedEventRescue()
{
#if JUCE_LINUX
    constexpr int longestWaitMs = 20;
    startTimer (longestWaitMs);
#endif
}

void StrandedEventRescue::timerCallback()
{
#if JUCE_LINUX
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto& xlib = *juce::X11Symbols::getInstance();

    if (display != nullptr && xlib.xEventsQueued (display, QueuedAlready) > 0)
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (xlib.xConnectionNumber (display));
#endif
}
} // namespace bv
