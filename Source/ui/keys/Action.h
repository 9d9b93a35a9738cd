#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace bv
{
/** What a key can do. The preferences store these numbers, so they never change. */
enum class Action
{
    playStop,
    punchAndRoll,
    record,
    keepTake,
    abandonTake,
    deleteSelection,
    roomTone,
    selectAll,
    undo,
    redo,
    zoomIn,
    zoomOut,
    fitChapter,
    fitSelection,
    none
};

constexpr auto numActions = static_cast<std::size_t> (Action::none);

struct ActionEntry
{
    Action action;
    const char* name;
    const char* description;
    int defaultKeyCode;
};

/** Every action, in order. */
const std::array<ActionEntry, numActions>& entries();
} // namespace bv
