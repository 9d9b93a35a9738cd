#pragma once

namespace bv
{
/** The facts that decide which buttons and menu items can be used. */
struct Situation
{
    bool transportIdle = true;
    bool busy = false; ///< A job that the user started is running, or a file is being read.
    bool panelOpen = false;
    bool hasAudio = false;
    bool hasSelection = false;
    bool hasRawAudio = false; ///< In the selection, or with none in the whole chapter.
    bool canUndo = false;
    bool canRedo = false;
    bool canPaste = false;

    bool idle() const noexcept { return transportIdle && ! busy; }
    bool ready() const noexcept { return idle() && ! panelOpen; }
    const char* masterCaption() const noexcept { return hasSelection ? "Master selection" : "Master"; }

    bool operator== (const Situation&) const = default;
};
} // namespace bv
