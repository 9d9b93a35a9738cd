#pragma once

#include "chapter/Segment.h"

namespace bv::bench
{
/** Equal segments of take 0 that fill this many minutes at 44.1 kHz, with a tenth of a second cut out after each. */
inline std::vector<Segment> muchEdited (int minutes, int numSegments)
{
    constexpr int rate = 44100;
    const auto length = int64 { minutes } * 60 * rate / numSegments;
    std::vector<Segment> segments;

    for (int i = 0; i < numSegments; ++i)
        segments.push_back ({ 0, i * (length + rate / 10), length });

    return segments;
}
} // namespace bv::bench
