#pragma once

#include "recorder/TransportState.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The recorder's decisions, as pure functions.

namespace bv
{
/** What it takes to bring the recorder to the chapter's rate. */
enum class RateAction
{
    none,
    rebuildEdge, ///< Restart the recorder on its device.
    rememberRate ///< There is no device, so nothing to rebuild.
};

RateAction rateActionFor (double chapterRate, double workRate, TransportState, bool deviceIsOpen) noexcept;

//======================================================================================================================
inline constexpr std::uint32_t watchdogMs = 2000;

/** How long the device has not called, on the millisecond counter. 0 while `lastCallbackMs` is 0: it never has. */
std::uint32_t msSinceCallback (std::uint32_t lastCallbackMs, std::uint32_t nowMs) noexcept;

/** The watchdog: whether a device that the transport is waiting for has stopped without saying so. */
bool deviceHasGoneQuiet (TransportState, std::uint32_t lastCallbackMs, std::uint32_t nowMs) noexcept;

//======================================================================================================================
inline constexpr std::int64_t bytesToStartTake = 100 * 1024 * 1024;
inline constexpr std::int64_t bytesToContinueTake = 30 * 1024 * 1024;

/** A volume that will not say how much it has free reports 0, and is not taken for full. */
bool hasRoomToStartTake (std::int64_t freeBytes) noexcept;
bool hasRoomToContinueTake (std::int64_t freeBytes) noexcept;

//======================================================================================================================
/** The whole samples at the work rate that a device block stands for. The fraction left over is carried to the next
    block in `carry`, which starts at 0.
*/
int workSamplesFor (int deviceSamples, double deviceRate, double workRate, double& carry) noexcept;

/** Whether a device's name is that of a computer's or a camera's own microphone, rather than an interface. */
bool looksBuiltIn (const juce::String& name);

/** Whether a name is that of one of the converters and bridges that ALSA lists among its sound cards. */
bool isAlsaPlugin (const juce::String& name);

/** The input to choose for a user who has chosen none: the first that is neither built in nor a plugin, or else an
    empty name.
*/
juce::String preferredInput (const juce::StringArray& inputNames);
} // namespace bv
