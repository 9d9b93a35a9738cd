#pragma once

#include "recorder/InputLag.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bv
{
/** All that the main component asks of the desktop around it. As it stands it is the real thing; overridden, it lets
    the component run with no display, sound card or message loop. Boxes have their own seam, ScopedBoxHandler.
*/
class Surroundings
{
public:
    /** Whether choosers are the system's own. Those of Linux are not modal, and cannot offer a folder among files. */
#if JUCE_MAC || JUCE_WINDOWS
    static constexpr bool nativeChoosers = true;
#else
    static constexpr bool nativeChoosers = false;
#endif

    virtual ~Surroundings() = default;

    /** Runs a function on the message thread, soon. Any thread may call this. */
    virtual void post (std::function<void()>);

    /** Shows a chooser. `onClose` gets what was picked, or no file; it is not called once the chooser is deleted. */
    virtual void launch (juce::FileChooser&, int flags, std::function<void (const juce::File&)> onClose);

    /** Called before the device is opened. A manager that is given no types makes the system's own. */
    virtual void addDeviceTypes (juce::AudioDeviceManager&) { }

    /** What the devices' input is timed by. The system's own run in real time. */
    virtual SecondsClock inputClock() const
    {
        return &steadySeconds;
    }

    virtual bool isOnScreen (const juce::Component& component) const
    {
        return component.isShowing();
    }
    virtual juce::Time now() const
    {
        return juce::Time::getCurrentTime();
    }
    virtual std::uint32_t millisecondCounter() const
    {
        return juce::Time::getMillisecondCounter();
    }
};
} // namespace bv
