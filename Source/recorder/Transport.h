#pragma once

#include "chapter/Segment.h"
#include "recorder/BlockFence.h"
#include "recorder/TransportState.h"

#include <atomic>
#include <limits>

namespace bv
{
/** What the recorder's commands share with its audio thread.

    The state also says who owns the rest. The player belongs to the audio thread while playing and in pre-roll, and the
    take in pre-roll and while recording. A command gets them back with halt(), sets them up, and hands them over by
    storing a new state. The audio thread changes the state only through moveOn(), so it never overrules a command.
*/
struct Transport
{
    static constexpr int64 noStop = std::numeric_limits<int64>::max();

    /** Goes idle, and waits until the audio thread has let go. */
    void halt() noexcept
    {
        state = TransportState::idle;
        fence.waitForBlock();
    }

    /** Changes the state unless another thread has changed it first. */
    bool moveOn (TransportState from, TransportState to) noexcept { return state.compare_exchange_strong (from, to); }

    std::atomic<TransportState> state = TransportState::idle;
    BlockFence fence;

    std::atomic<int64> playhead = 0;
    std::atomic<int64> cursor = 0;
    std::atomic<int64> stopAt = noStop; ///< Where playback of a selection ends.
    std::atomic<int64> preRollLeft = 0;
    std::atomic<double> speed = 1.0;

    /** The audio thread has changed the state, and listeners have yet to be told. */
    std::atomic<bool> changeToAnnounce = false;
};
} // namespace bv
