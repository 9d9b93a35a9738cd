#pragma once

namespace bv
{
/** Whether the edit bar went away without Apply, leaving its undo step open. */
constexpr bool panelAbandoned (bool gestureOpen, bool barShowing) noexcept
{
    return gestureOpen && ! barShowing;
}
} // namespace bv
