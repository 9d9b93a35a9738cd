#pragma once

#include <juce_core/juce_core.h>

#include <numeric>
#include <vector>

namespace bv
{
using juce::int64;

/** One stretch of the edit list: `len` samples of a take, from `start` within it. */
struct Segment
{
    int take = -1; ///< An index into the chapter's takes. One that names no take is digital silence.
    int64 start = 0;
    int64 len = 0;
    bool mastered = false;
    float gain = 1.0f; ///< Linear.

    bool operator== (const Segment&) const = default;
};

/** Whether `later` takes up the same take at the very sample where `earlier` leaves it. */
inline bool continues (const Segment& earlier, const Segment& later) noexcept
{
    return earlier.take == later.take && earlier.start + earlier.len == later.start;
}

/** Merges the neighbours in a list that continue each other at one gain and mastering, which play as one. */
inline void mergeContinuing (std::vector<Segment>& segments)
{
    if (segments.empty())
        return;

    auto kept = segments.begin();

    for (auto next = std::next (kept); next != segments.end(); ++next)
    {
        if (continues (*kept, *next) && kept->gain == next->gain && kept->mastered == next->mastered)
            kept->len += next->len;
        else
            *++kept = *next;
    }

    segments.erase (std::next (kept), segments.end());
}

inline int64 totalLength (const std::vector<Segment>& segments) noexcept
{
    return std::accumulate (segments.begin(), segments.end(), int64 { 0 },
                            [] (int64 sum, const Segment& segment) { return sum + segment.len; });
}

/** The positions from `start` up to, but not including, `end`. */
struct SampleRange
{
    int64 start = 0;
    int64 end = 0;

    int64 length() const noexcept { return end - start; }
    bool operator== (const SampleRange&) const = default;
};
} // namespace bv
