/*
 * Polls waitpid instead of blocking in it, so that a test can limit its wait for a child process,
 * and builds on that to ask a child to end before killing it.
 */
#include "support/Children.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace bv::test
{
std::optional<int> awaitChild (pid_t child, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;

    for (;;)
    {
        // Looked at before the clock, so even a limit of zero collects a child that has already
        // ended.
        if (int status = 0; waitpid (child, &status, WNOHANG) == child)
            return status;

        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}

std::optional<int> endChild (pid_t child, int signal, std::chrono::milliseconds grace)
{
    if (kill (child, signal) != 0)
        return awaitChild (child, {});

    if (const auto status = awaitChild (child, grace))
        return status;

    kill (child, SIGKILL);
    return awaitChild (child, grace);
}
} // namespace bv::test
