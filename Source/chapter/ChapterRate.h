#pragma once

#include "chapter/Chapter.h"

// The one rule for a chapter's format, whether audio comes from a file or from a device.

namespace bv
{
/** The rate that a chapter has once audio at `incomingRate` comes into it; audio at any other must be converted.
    A chapter with takes keeps its rate, even while none of them is laid in, since Undo can bring them back.
    A rate that is not above 0 is no rate.
*/
constexpr double rateTakenBy (double chapterRate, bool chapterHasTakes, double incomingRate) noexcept
{
    const auto settled = chapterHasTakes && chapterRate > 0.0;
    return settled || ! (incomingRate > 0.0) ? chapterRate : incomingRate;
}

/** Applies rateTakenBy(). A chapter without takes also becomes mono or stereo, as the incoming audio is. */
void adoptFormat (Chapter&, double incomingRate, int incomingChannels);
} // namespace bv
