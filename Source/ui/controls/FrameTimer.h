#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace bv
{
/** The most frames a second that a window is given. Nothing in ours moves faster, and each frame wakes two threads. */
inline constexpr double highestFrameRateHz = 60.0;

/** The frame rate for a display that reports `refreshHz`. One that reports none, or nonsense, gets the highest: the
    framework would take 100 Hz, as it does under Xvfb and VNC.
*/
constexpr double frameRateFor (std::optional<double> refreshHz) noexcept
{
    const auto hz = refreshHz.value_or (0.0);
    return hz > 0.0 && hz <= highestFrameRateHz ? hz : highestFrameRateHz;
}

/** Makes the framework pace each window's frames by frameRateFor(). Call it before the windows open: a display
    that is added or changed later gets the framework's own rate again. Message thread only.
*/
inline void limitFrameRates()
{
    // The framework keeps the rates in this list and nowhere else, and looks at it as each window opens.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());

    for (auto& display : displays.displays)
        display.verticalFrequencyHz = frameRateFor (display.verticalFrequencyHz);
}

/** Picks from a display's frames those that keep a slower rate, without drifting and without making up for a stall. */
class FramePacer
{
public:
    explicit FramePacer (double wantedIntervalMs) noexcept : intervalMs (wantedIntervalMs) { }

    bool isDue (double nowMs) noexcept
    {
        // A display that runs at the very rate wanted has frames that come a little early. None may be dropped.
        const auto slackMs = intervalMs / 4.0;

        if (nowMs < dueMs - slackMs)
            return false;

        dueMs = std::max (dueMs + intervalMs, nowMs + intervalMs / 2.0);
        return true;
    }

private:
    const double intervalMs;
    double dueMs = 0.0;
};

/** Calls back at a steady rate, just before a component's window is painted, and not at all while it has no window.

    A window wakes the message thread for every frame of its display anyway, so this costs next to nothing, where each
    beat of a juce::Timer wakes two threads. Message thread only.
*/
class FrameTimer
{
public:
    FrameTimer (juce::Component& component, double intervalMs, std::function<void()> onFrame)
        : attachment (&component,
                      [pacer = FramePacer (intervalMs), onFrame = std::move (onFrame)]() mutable
                      {
                          if (pacer.isDue (juce::Time::getMillisecondCounterHiRes()))
                              onFrame();
                      })
    {
    }

private:
    juce::VBlankAttachment attachment;
};
} // namespace bv
