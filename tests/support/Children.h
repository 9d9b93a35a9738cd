#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>

namespace bv::test
{
/** How long a child that was asked to end may take before it is killed, and how long a killed one may take to go.
    Past both, a test gives up on it rather than wait for ever.
*/
inline constexpr std::chrono::milliseconds childGrace = std::chrono::seconds (5);

/** Waits up to `limit` for a child of this process to end, and collects it. Answers its status as waitpid gives it, or
    nothing while it still runs.
*/
std::optional<int> awaitChild (pid_t child, std::chrono::milliseconds limit);

/** Sends a child `signal` and waits a grace for it to end; then kills it, and waits as long again. Answers its status,
    or nothing when even SIGKILL did not end it in time (a process held in the kernel), which is left uncollected.
*/
std::optional<int> endChild (pid_t child, int signal, std::chrono::milliseconds grace = childGrace);
} // namespace bv::test
