#pragma once

#include "ui/keys/Action.h"

namespace bv
{
enum class KeyHandling
{
    act,     ///< The action runs.
    swallow, ///< The key counts as used, and nothing happens.
    passOn   ///< It is not one of our keys.
};

/** While a job runs, the keys that listen and look still act; those that edit or record must wait. */
constexpr KeyHandling keyHandling (Action action, bool busy) noexcept
{
    switch (action)
    {
        case Action::none: return KeyHandling::passOn;

        case Action::playStop:
        case Action::keepTake:
        case Action::abandonTake:
        case Action::zoomIn:
        case Action::zoomOut:
        case Action::fitChapter:
        case Action::fitSelection: return KeyHandling::act;

        default: return busy ? KeyHandling::swallow : KeyHandling::act;
    }
}
} // namespace bv
