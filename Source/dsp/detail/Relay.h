#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace strip
{
/** Takes pieces of work 0 to count - 1 through two steps, `first (i)` on a thread of its own and `second (i)` on the
    calling thread, with the first at most `depth` pieces ahead (one or more). Each step takes the pieces in order, and
    a piece reaches `second` only once `first` is done with it, so whatever `first` writes for piece i is there for
    `second (i)`, and piece i + depth may reuse the room of piece i.

    A step that has to wait sleeps rather than spins, so the two threads take little more processor time than one
    would. Where no thread can be started, both steps run on the calling thread, one piece at a time.

    When a step throws, neither step takes another piece, the other thread is let go of, and the exception comes out of
    relay() once both threads have stopped. `Thread` is what starts the first step's thread; it joins it on
    destruction.
*/
template <typename Thread = std::jthread, typename First, typename Second>
void relay (std::size_t count, std::size_t depth, First&& first, Second&& second)
{
    // A counter at `abandoned` has passed every piece that the other side could wait for.
    constexpr auto abandoned = std::numeric_limits<std::size_t>::max();
    std::atomic<std::size_t> throughFirst = 0, throughSecond = 0;
    std::exception_ptr failureAhead;

    const auto awaitAtLeast = [] (std::atomic<std::size_t>& counter, std::size_t wanted)
    {
        auto now = counter.load (std::memory_order_acquire);

        for (; now < wanted; now = counter.load (std::memory_order_acquire))
            counter.wait (now, std::memory_order_acquire);

        return now;
    };

    const auto advance = [] (std::atomic<std::size_t>& counter, std::size_t to)
    {
        counter.store (to, std::memory_order_release);
        counter.notify_one();
    };

    Thread ahead;

    try
    {
        ahead = Thread (
            [&]
            {
                try
                {
                    for (std::size_t i = 0; i < count; ++i)
                    {
                        if (awaitAtLeast (throughSecond, i < depth ? 0 : i + 1 - depth) == abandoned)
                            return;

                        first (i);
                        advance (throughFirst, i + 1);
                    }
                }
                catch (...)
                {
                    failureAhead = std::current_exception();
                    advance (throughFirst, abandoned);
                }
            });
    }
    catch (const std::system_error&)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            first (i);
            second (i);
        }

        return;
    }

    for (std::size_t i = 0; i < count; ++i)
    {
        if (awaitAtLeast (throughFirst, i + 1) == abandoned)
        {
            ahead.join();
            std::rethrow_exception (failureAhead);
        }

        try
        {
            second (i);
        }
        catch (...)
        {
            // The thread ahead may be waiting for this piece's room, and must finish before `ahead` can be joined.
            advance (throughSecond, abandoned);
            throw;
        }

        advance (throughSecond, i + 1);
    }
}
} // namespace strip
