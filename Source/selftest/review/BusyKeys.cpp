/*
 * Checks how keyHandling sorts the actions while the program is busy: some act, others are
 * swallowed, and none is passed on.
 */
#include "window/rules/BusyKeys.h"

#include "selftest/review/Review.h"

namespace bv::selftest
{
void keysWhileBusy (Report& report)
{
    using enum Action;

    // True only if each listed action gets the expected handling. One wrong action fails its whole
    // group, and the report does not say which, so a new action belongs in the list whose handling
    // it should have.
    const auto whileBusy = [] (KeyHandling expected, std::initializer_list<Action> actions)
    {
        return std::ranges::all_of (actions,
                                    [=] (Action action) { return keyHandling (action, { .busy = true }) == expected; });
    };

    report.check (
        whileBusy (KeyHandling::act, { playStop, keepTake, abandonTake, zoomIn, zoomOut, fitChapter, fitSelection }),
        "while Master or Export runs, the keys that listen and look still work");
    report.check (whileBusy (KeyHandling::swallow,
                             { punchAndRoll, record, deleteSelection, Action::roomTone, selectAll, undo, redo }),
                  "and the keys that edit or record are swallowed until it has finished");
    report.check (whileBusy (KeyHandling::passOn, { none }), "a key that is not one of ours is still passed on");
}
} // namespace bv::selftest
