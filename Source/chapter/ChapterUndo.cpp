/*
 * Keeps whole copies of the edit list on two stacks: undo() and redo() take the top of one as the
 * current list and put the list it replaces on the other. pushUndo() saves the segments as they
 * stand, so it must run before an edit changes them. While a gesture is open it saves nothing,
 * which makes the gesture one step.
 */
#include "chapter/Chapter.h"

namespace bv
{
namespace
{
std::vector<Segment> pop (std::vector<std::vector<Segment>>& stack)
{
    auto top = std::move (stack.back());
    stack.pop_back();
    return top;
}
} // namespace

void Chapter::pushUndo()
{
    const std::scoped_lock hold (lock);
    ++version;

    if (gestureOpen)
        return;

    if (undoStack.size() >= maxUndoSteps)
        undoStack.erase (undoStack.begin());

    undoStack.push_back (segments);
    redoStack.clear();
}

void Chapter::beginGesture()
{
    const std::scoped_lock hold (lock);

    // Must come before the flag is set, since pushUndo() saves nothing once a gesture is open.
    if (! gestureOpen)
        pushUndo();

    gestureOpen = true;
}

void Chapter::endGesture()
{
    const std::scoped_lock hold (lock);
    gestureOpen = false;
}

void Chapter::abandonGesture()
{
    const std::scoped_lock hold (lock);

    if (! std::exchange (gestureOpen, false))
        return;

    if (! undoStack.empty())
        segments = pop (undoStack);

    ++version;
}

void Chapter::undo()
{
    const std::scoped_lock hold (lock);

    if (undoStack.empty())
        return;

    redoStack.push_back (std::exchange (segments, pop (undoStack)));
    ++version;
}

void Chapter::redo()
{
    const std::scoped_lock hold (lock);

    if (redoStack.empty())
        return;

    undoStack.push_back (std::exchange (segments, pop (redoStack)));
    ++version;
}
} // namespace bv
