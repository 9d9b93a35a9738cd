#pragma once

#include "chapter/Segment.h"

#include <array>
#include <utility>

namespace bv
{
/** A clock for timing blocks of input, in seconds. */
using SecondsClock = double (*)() noexcept;

/** The system's clock that only goes forward. */
double steadySeconds() noexcept;

/** How far a device's input has fallen behind the clock, measured from when its blocks arrive.

    A device delivers its input as fast as the clock runs. When the program is held up for longer than a sound server
    holds of its output, the server keeps the input that went unread, and from then on the device delivers it in time
    but late by that much, for as long as it stays open. Late input shows as fewer samples delivered than the clock has
    counted since the device opened. The least shortfall seen is where the input was fresh; a shortfall beyond it that
    lasts is input still on its way.

    It is judged on blocks that kept coming for settlingSeconds: a block that is only late, and a device that is driven
    faster than the clock, come back to the fresh mark at once, and neither counts. As two clocks may disagree a little,
    the fresh mark may creep later by as much as they can, and so a lag is forgotten at that rate.

    For the audio thread: nothing here allocates, waits or locks.
*/
class InputLag
{
public:
    /** How long a shortfall must last to count. */
    static constexpr double settlingSeconds = 0.5;

    /** How much faster the clock may run than the device's own, as a fraction. */
    static constexpr double clockDisagreement = 1.0e-4;

    /** Forgets all, for a device that opens at this rate. */
    void restart (double deviceRate) noexcept;

    /** A block of `numSamples`, no longer than a tenth of a second, has arrived at `seconds` on a steady clock. */
    void arrived (double seconds, int numSamples) noexcept;

    /** The input that is still on its way, in device samples. */
    int64 samplesBehind() const noexcept { return behind; }

private:
    static constexpr int numSlots = 4;
    static constexpr double slotSeconds = settlingSeconds / numSlots;

    void moveSlotsOn (double seconds) noexcept;

    double rate = 44100.0;
    bool started = false;
    double firstSeconds = 0.0, lastSeconds = 0.0;
    double delivered = 0.0;
    double freshMark = 0.0; ///< The least shortfall, in samples.

    /** The least excess over the fresh mark in each of the latest slots of time. */
    std::array<double, numSlots> leastInSlot {};
    int slot = 0;
    double slotEndsAt = 0.0;
    int64 behind = 0;
};
} // namespace bv
