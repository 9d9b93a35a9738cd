#pragma once

#include "chapter/Segment.h"

#include <span>

namespace bv
{
/** Calls visit (part, position) for the part of each segment that lies inside a range, in order. */
template <typename Visitor>
void forEachPartWithin (std::span<const Segment> segments, int64 from, int64 to, Visitor&& visit)
{
    int64 segmentStart = 0;

    for (auto segment = segments.begin(); segment != segments.end() && segmentStart < to; ++segment)
    {
        const auto partStart = std::max (segmentStart, from);
        const auto partEnd = std::min (segmentStart + segment->len, to);

        if (partStart < partEnd)
        {
            auto part = *segment;
            part.start += partStart - segmentStart;
            part.len = partEnd - partStart;
            visit (part, partStart);
        }

        segmentStart += segment->len;
    }
}
} // namespace bv
