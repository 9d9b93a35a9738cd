#pragma once

namespace bv
{
enum class TransportState
{
    idle = 0,
    playing = 1,
    preRoll = 2, ///< The lead-in to a punch and roll. Recording starts by itself when it runs out.
    recording = 3,
    paused = 4 ///< Only playback is ever paused.
};

/** Whether a take is running or about to. */
constexpr bool isTaking (TransportState state) noexcept
{
    return state == TransportState::preRoll || state == TransportState::recording;
}

/** Whether the transport depends on the device calling. */
constexpr bool isRolling (TransportState state) noexcept
{
    return state == TransportState::playing || isTaking (state);
}
} // namespace bv
