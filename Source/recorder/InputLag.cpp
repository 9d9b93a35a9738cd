#include "recorder/InputLag.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace bv
{
namespace
{
constexpr auto noneYet = std::numeric_limits<double>::infinity();
}

double steadySeconds() noexcept
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void InputLag::restart (double deviceRate) noexcept
{
    *this = {};
    rate = deviceRate > 0.0 ? deviceRate : 44100.0;
}

void InputLag::arrived (double seconds, int numSamples) noexcept
{
    if (! std::exchange (started, true))
    {
        firstSeconds = lastSeconds = seconds;
        leastInSlot.fill (noneYet);
        slotEndsAt = seconds + slotSeconds;
    }

    seconds = std::max (seconds, lastSeconds);
    const auto creep = (seconds - lastSeconds) * rate * clockDisagreement;
    lastSeconds = seconds;
    delivered += numSamples;

    const auto shortfall = (seconds - firstSeconds) * rate - delivered;
    freshMark = std::min (shortfall, freshMark + creep);

    moveSlotsOn (seconds);
    auto& least = leastInSlot[static_cast<std::size_t> (slot)];
    least = std::min (least, shortfall - freshMark);

    // A stall leaves a slot without a block, and the lag stays as it was until blocks have come for long enough.
    auto lasting = 0.0;

    for (const auto excess : leastInSlot)
        lasting = std::max (lasting, excess);

    if (lasting < noneYet)
        behind = static_cast<int64> (std::floor (*std::min_element (leastInSlot.begin(), leastInSlot.end())));
}

void InputLag::moveSlotsOn (double seconds) noexcept
{
    for (int i = 0; i < numSlots && seconds >= slotEndsAt; ++i)
    {
        slot = (slot + 1) % numSlots;
        leastInSlot[static_cast<std::size_t> (slot)] = noneYet;
        slotEndsAt += slotSeconds;
    }

    // After a longer silence every slot is empty, and the next begins now.
    if (seconds >= slotEndsAt)
        slotEndsAt = seconds + slotSeconds;
}
} // namespace bv
