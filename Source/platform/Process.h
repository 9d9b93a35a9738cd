#pragma once

namespace bv
{
/** Lets the process open as many files as the system allows, since every take holds one open. Call at start-up. */
void raiseOpenFileLimit();

/** Makes an unset DISPLAY mean that there is no display. The framework would guess display :0, so a program started
    without one would borrow whatever X server held :0, and end the moment that server did. Call before anything
    draws or opens a window. */
void refuseAGuessedDisplay();

/** Makes Ctrl-C end the process. The framework's handler only sets a flag, which blocking work never sees. */
void endProcessOnInterrupt();

/** The path of the loaded library that an address lies in, or an empty text. */
const char* libraryHolding (const void* address);
} // namespace bv
