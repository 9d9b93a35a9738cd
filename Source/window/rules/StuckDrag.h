#pragma once

namespace bv
{
/** Notices a drag whose mouse-up was lost. One tick of disagreement proves nothing: the report can lag the press. */
class StuckDrag
{
public:
    static constexpr int ticksUntilStuck = 3;

    /** Call once a tick. True when the drag should be released now. */
    constexpr bool tick (bool sourceIsDragging, bool buttonIsReallyDown) noexcept
    {
        if (sourceIsDragging && ! buttonIsReallyDown && ++stuckTicks < ticksUntilStuck)
            return false;

        const bool stuck = stuckTicks == ticksUntilStuck;
        stuckTicks = 0;
        return stuck;
    }

private:
    int stuckTicks = 0;
};
} // namespace bv
