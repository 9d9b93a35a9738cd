#pragma once

namespace bv
{
/** Lets the process open as many files as the system allows, since every take holds one open. Call at start-up. */
void raiseOpenFileLimit();

/** Makes Ctrl-C end the process. The framework's handler only sets a flag, which blocking work never sees. */
void endProcessOnInterrupt();

/** The path of the loaded library that an address lies in, or an empty text. */
const char* libraryHolding (const void* address);
} // namespace bv
