#pragma once

#include <atomic>
#include <thread>

namespace bv
{
/** Lets another thread take something away from the audio thread without a lock on the audio path.

    The audio thread works on each block inside a Scope, and there reads the atomic that tells it what it may touch.
    The other thread changes that atomic and calls waitForBlock(): the one block that could have seen the old value is
    then over, and all that it wrote is visible. Both sides rely on the default, sequentially consistent ordering.
*/
class BlockFence
{
public:
    class Scope
    {
    public:
        explicit Scope (BlockFence& fenceToEnter) noexcept : fence (fenceToEnter) { ++fence.crossings; }
        ~Scope() { ++fence.crossings; }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        BlockFence& fence;
    };

    /** Waits for the block being worked on, if there is one. Never for the audio thread. */
    void waitForBlock() const noexcept
    {
        if (const auto seen = crossings.load(); seen % 2 != 0)
            while (crossings.load() == seen)
                std::this_thread::yield();
    }

private:
    std::atomic<unsigned> crossings = 0; ///< Odd inside a block.
};
} // namespace bv
