#pragma once

#include "ui/keys/Action.h"
#include "window/rules/Situation.h"

namespace bv
{
enum class KeyHandling
{
    act,     ///< The action runs.
    swallow, ///< The key counts as used, and nothing happens.
    passOn   ///< It is not one of our keys.
};

/** Whether an action may run now, by its key or by its button alike, so that the two never disagree.

    While a job runs or a panel covers the transport, the actions that listen, look or end a take still run; those
    that edit or record must wait. Editing also waits for the transport, which recording goes straight over. Whether
    the action then finds anything to work on, a selection or a step to undo, is for the action itself to say.
*/
constexpr bool allows (const Situation& now, Action action) noexcept
{
    switch (action)
    {
        case Action::playStop:
        case Action::keepTake:
        case Action::abandonTake:
        case Action::zoomIn:
        case Action::zoomOut:
        case Action::fitChapter:
        case Action::fitSelection: return true;

        case Action::punchAndRoll:
        case Action::record:
        case Action::selectAll: return ! now.busy && ! now.panelOpen;

        case Action::deleteSelection:
        case Action::roomTone:
        case Action::undo:
        case Action::redo: return now.ready();

        case Action::none: break;
    }

    return false;
}

/** What a key does now: one that `allows` refuses is swallowed, rather than left to act behind a panel or a job. */
constexpr KeyHandling keyHandling (Action action, const Situation& now) noexcept
{
    if (action == Action::none)
        return KeyHandling::passOn;

    return allows (now, action) ? KeyHandling::act : KeyHandling::swallow;
}
} // namespace bv
