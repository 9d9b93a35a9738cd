#pragma once

namespace bv
{
/** When to autosave: once the chapter has been still for a second, and every five seconds while it keeps changing. */
class AutosaveCadence
{
public:
    static constexpr int quietTicksNeeded = 20;
    static constexpr int mostDirtyTicks = 100;

    /** Call once a tick. True when the session should be written now. */
    constexpr bool tick (int version, int savedVersion) noexcept
    {
        const bool unsaved = version != savedVersion;
        quietTicks = unsaved && version == seenVersion ? quietTicks + 1 : 0;
        dirtyTicks = unsaved ? dirtyTicks + 1 : 0;
        seenVersion = version;

        if (quietTicks < quietTicksNeeded && dirtyTicks < mostDirtyTicks)
            return false;

        // Both counts start again, so that a save which fails is tried a second later and not on every tick.
        quietTicks = dirtyTicks = 0;
        return true;
    }

private:
    int seenVersion = -1;
    int quietTicks = 0;
    int dirtyTicks = 0;
};
} // namespace bv
