#pragma once

#include <atomic>
#include <cstddef>
#include <system_error>
#include <thread>

namespace strip
{
/** Takes pieces of work 0 to count - 1 through two steps, `first (i)` on a thread of its own and `second (i)` on the
    calling thread, with the first at most `depth` pieces ahead. Each step takes the pieces in order, and a piece
    reaches `second` only once `first` is done with it, so whatever `first` writes for piece i is there for
    `second (i)`, and piece i + depth may reuse the room of piece i.

    A step that has to wait sleeps rather than spins, so the two threads take little more processor time than one
    would. Where no thread can be started, both steps run on the calling thread, one piece at a time.
*/
template <typename First, typename Second>
void relay (std::size_t count, std::size_t depth, First&& first, Second&& second)
{
    std::atomic<std::size_t> throughFirst = 0, throughSecond = 0;

    const auto awaitAtLeast = [] (std::atomic<std::size_t>& counter, std::size_t wanted)
    {
        for (auto now = counter.load (std::memory_order_acquire); now < wanted;
             now = counter.load (std::memory_order_acquire))
            counter.wait (now, std::memory_order_acquire);
    };

    const auto advance = [] (std::atomic<std::size_t>& counter, std::size_t to)
    {
        counter.store (to, std::memory_order_release);
        counter.notify_one();
    };

    std::jthread ahead;

    try
    {
        ahead = std::jthread (
            [&]
            {
                for (std::size_t i = 0; i < count; ++i)
                {
                    awaitAtLeast (throughSecond, i < depth ? 0 : i + 1 - depth);
                    first (i);
                    advance (throughFirst, i + 1);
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
        awaitAtLeast (throughFirst, i + 1);
        second (i);
        advance (throughSecond, i + 1);
    }
}
} // namespace strip
