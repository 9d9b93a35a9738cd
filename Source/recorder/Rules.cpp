/*
 * Decides when the recorder changes rate, when a device counts as dead, whether the disk has room
 * and which input to prefer. Nothing is kept between calls: the caller passes in the state, clock
 * reading and free space, and holds the carry for workSamplesFor().
 */
#include "recorder/Rules.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bv
{
namespace
{
bool hasRoom (std::int64_t freeBytes, std::int64_t neededBytes) noexcept
{
    return freeBytes <= 0 || freeBytes >= neededBytes;
}
} // namespace

RateAction rateActionFor (double chapterRate, double workRate, TransportState state, bool deviceIsOpen) noexcept
{
    constexpr auto smallestDifferenceHz = 1.0;

    // A chapter rate of 0 or less asks for nothing, and neither does a gap under 1 Hz, such as
    // 44100 against 44100.4.
    if (state != TransportState::idle || chapterRate <= 0.0 || std::abs (chapterRate - workRate) < smallestDifferenceHz)
        return RateAction::none;

    return deviceIsOpen ? RateAction::rebuildEdge : RateAction::rememberRate;
}

// Held at 0 when the stamp is the later one, as unsigned subtraction would wrap: 1000 - 1002 gives
// over 4 billion ms, enough to set off the watchdog.
std::uint32_t msSinceCallback (std::uint32_t lastCallbackMs, std::uint32_t nowMs) noexcept
{
    // A block can arrive between reading the counter and reading its stamp.
    return lastCallbackMs == 0 || nowMs < lastCallbackMs ? 0 : nowMs - lastCallbackMs;
}

bool deviceHasGoneQuiet (TransportState state, std::uint32_t lastCallbackMs, std::uint32_t nowMs) noexcept
{
    return isRolling (state) && msSinceCallback (lastCallbackMs, nowMs) >= watchdogMs;
}

bool hasRoomToStartTake (std::int64_t freeBytes) noexcept
{
    return hasRoom (freeBytes, bytesToStartTake);
}

bool hasRoomToContinueTake (std::int64_t freeBytes) noexcept
{
    return hasRoom (freeBytes, bytesToContinueTake);
}

int workSamplesFor (int deviceSamples, double deviceRate, double workRate, double& carry) noexcept
{
    // With blocks of 512 from 48000 to 44100 Hz, this is 470.4, 470.8, then 471.2, so they yield
    // 470, 470 and 471 samples.
    const auto exact = deviceSamples * workRate / std::max (deviceRate, 1.0) + carry;
    const auto whole = std::floor (exact);
    carry = exact - whole;
    return static_cast<int> (whole);
}

bool looksBuiltIn (const juce::String& name)
{
    constexpr std::array words { "built-in", "builtin", "internal", "macbook", "imac", "iphone", "display", "webcam" };
    return std::ranges::any_of (words, [&] (const char* word) { return name.containsIgnoreCase (word); });
}

bool isAlsaPlugin (const juce::String& name)
{
    // The framework passes on only ALSA's description of an entry. That of the default entry, which is no plugin,
    // names the sound server behind it in brackets.
    constexpr std::array patterns { "*plugin*",           "*sound server",
                                    "open sound system",  "jack audio connection kit",
                                    "*usb stream output", "arcam-av amplifier" };
    // A pattern must fit the whole name, so "*sound server" passes over one that ends in a closing
    // bracket.
    return std::ranges::any_of (patterns, [&] (const char* pattern) { return name.matchesWildcard (pattern, true); });
}

juce::String preferredInput (const juce::StringArray& inputNames)
{
    for (const auto& name : inputNames)
        if (! looksBuiltIn (name) && ! isAlsaPlugin (name))
            return name;

    return {};
}
} // namespace bv
