#pragma once

#include <cstdlib>

namespace bv::test
{
/** How often a fault test tries: a few times, or many under `scripts/test --long`. */
inline int triesThisRound (int inShortRound, int inLongRound)
{
    return std::getenv ("QUILO_LONG_ROUND") != nullptr ? inLongRound : inShortRound;
}
} // namespace bv::test
