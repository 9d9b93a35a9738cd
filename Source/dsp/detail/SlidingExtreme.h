#pragma once

#include <algorithm>
#include <bit>
#include <limits>
#include <span>
#include <vector>

namespace strip
{
/** The maximum or the minimum of the last few values, in constant time on average. Allocates only in prepare().

    The window is kept as an older and a newer part. Each place of the older part holds the extreme from there to that
    part's end, so its first place speaks for all of it, and one running extreme speaks for the newer part. When the
    older part is used up, the newer is folded into its place. No branch depends on the values, which matters because
    audio is as good as random to a branch predictor.
*/
template <bool isMaximum>
class SlidingExtreme
{
public:
    void prepare (std::size_t longestWindow)
    {
        maxWindow = std::max<std::size_t> (longestWindow, 1);
        ring.resize (std::bit_ceil (maxWindow));
        reset();
    }

    void reset() noexcept { state = {}; }

    /** As below, over the longest window. */
    void push (std::span<double> values) noexcept { push (values, maxWindow); }

    /** Takes the values in turn, and replaces each by the extreme of the last `window`, itself included. The window is
        held between 1 and the longest. Widening it does not bring back values that have left it.
    */
    void push (std::span<double> values, std::size_t window) noexcept
    {
        window = std::clamp<std::size_t> (window, 1, maxWindow);
        const auto mask = ring.size() - 1;
        auto [begin, split, end, newerExtreme] = state;

        for (auto& value : values)
        {
            ring[end++ & mask] = value;
            newerExtreme = pick (newerExtreme, value);
            begin = end - std::min (end - begin, window);

            if (begin >= split) [[unlikely]]
            {
                fold (begin, end);
                split = end;
                newerExtreme = none;
            }

            value = pick (ring[begin & mask], newerExtreme);
        }

        state = { begin, split, end, newerExtreme };
    }

private:
    static constexpr double none = (isMaximum ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();

    /** Positions count every value since the reset: [begin, split) is the older part and [split, end) the newer. */
    struct State
    {
        std::size_t begin = 0, split = 0, end = 0;
        double newerExtreme = none;
    };

    static double pick (double a, double b) noexcept { return isMaximum ? std::max (a, b) : std::min (a, b); }

    void fold (std::size_t begin, std::size_t end) noexcept
    {
        const auto mask = ring.size() - 1;

        for (auto extreme = none; end != begin;)
        {
            auto& place = ring[--end & mask];
            place = extreme = pick (extreme, place);
        }
    }

    std::vector<double> ring;
    std::size_t maxWindow = 1;
    State state;
};

using SlidingMaximum = SlidingExtreme<true>;
using SlidingMinimum = SlidingExtreme<false>;
} // namespace strip
