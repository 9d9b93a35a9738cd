#pragma once

#include "chapter/Chapter.h"
#include "operations/SampleReader.h"

namespace bv
{
/** How loud the speech in a range is, and how much the level moves. The defaults mean that nothing was measured. */
struct InputLevel
{
    double levelDb = -20.5;
    double floorDb = -80.0; ///< Below this the leveler should take the audio for a pause.
    double spreadDb = 0.0;  ///< From the 10th to the 95th percentile of the 10 ms levels.
    bool dynamic = true;    ///< Whether it moves like speech, so that the leveler may start from levelDb.

    bool operator== (const InputLevel&) const = default;
};

/** Blocks for one reading of the range. When `progress` stops it, the answer is for what was read so far. */
InputLevel measureInputLevel (const Chapter&, int64 from, int64 to, const Progress& = {});
InputLevel measureInputLevel (const SampleReader&, SampleRange, const Progress& = {});
} // namespace bv
