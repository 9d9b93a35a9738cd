/*
 * Starts the real program as a child process with its standard output on a pipe, and lets a test
 * wait for it to be stopped, signal it and collect how it ended. `ending` is filled once the child
 * has been reaped, and tells the later steps that there is nothing left to wait for. `heldAfter`
 * makes the environment to pass to the constructor; then `waitUntilHeld` and `goOn` take turns,
 * and `waitForTheEnd` comes last because it closes the pipe.
 */
#include "Program.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace bv::test
{
RunningQuilo::RunningQuilo (const juce::File& workingFolder, std::vector<std::string> arguments,
                            const Environment& environment)
{
    // `execve` takes pointers to non-const characters, hence an array of its own here and the
    // arguments taken by value.
    char program[] = QUILO_PROGRAM;
    std::vector<char*> argv { program };

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    // Made before the fork, since the child may only call what is safe in a signal handler.
    std::vector<std::string> variables;

    // An inherited variable that is set anew is left out, so that its name does not appear twice.
    // The "=" keeps a longer name from matching: setting `HOLD` does not drop `HOLD_AFTER`.
    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (std::ranges::none_of (environment, [&] (const auto& set)
                                  { return std::string_view (*variable).starts_with (set.first + "="); }))
            variables.emplace_back (*variable);

    for (const auto& [name, value] : environment)
        variables.push_back (name + "=" + value);

    // Filled only when `variables` is complete, since adding to that vector could move its strings
    // and leave these pointers dangling.
    std::vector<char*> envp;

    for (auto& variable : variables)
        envp.push_back (variable.data());

    envp.push_back (nullptr);
    const auto folder = workingFolder.getFullPathName().toStdString();
    int ends[2] {};

    if (pipe (ends) != 0 || (process = fork()) < 0)
        throw std::system_error (errno, std::generic_category(), program);

    if (process == 0)
    {
        if (dup2 (ends[1], STDOUT_FILENO) >= 0 && chdir (folder.c_str()) == 0)
            execve (program, argv.data(), envp.data());

        // `_exit` neither flushes the output buffers copied from the parent nor runs its exit
        // handlers.
        _exit (127);
    }

    // While the parent held a write end of its own, reading would never come to an end of file.
    close (ends[1]);
    output = ends[0];
}

RunningQuilo::~RunningQuilo()
{
    if (! ending)
    {
        kill (process, SIGKILL);
        waitpid (process, nullptr, 0);
    }

    if (output >= 0)
        close (output);
}

RunningQuilo::Environment RunningQuilo::heldAfter (const std::vector<std::pair<std::string, std::string>>& rules)
{
    std::string text;

    // Two rules become one text, such as "create *.wav;rename *.png".
    for (const auto& [call, pattern] : rules)
        text += (text.empty() ? "" : ";") + call + " " + pattern;

    // The sanitizer's runtime would otherwise refuse to come second.
    const auto* sanitizer = std::getenv ("ASAN_OPTIONS");
    const auto options = std::string (sanitizer != nullptr ? sanitizer : "") + ":verify_asan_link_order=0";

    return { { "LD_PRELOAD", QUILO_HOLD_LIBRARY }, { "HOLD_AFTER", text }, { "ASAN_OPTIONS", options } };
}

bool RunningQuilo::waitUntilHeld()
{
    constexpr int limitMs = 60000;

    for (int waitedMs = 0; waitedMs < limitMs; ++waitedMs)
    {
        int status = 0;

        // `WUNTRACED` reports a stop as well as an end, and with `WNOHANG` the call returns 0
        // while nothing has changed.
        if (const auto changed = waitpid (process, &status, WNOHANG | WUNTRACED); changed == process)
        {
            if (WIFSTOPPED (status))
                return true;

            // The child is reaped by now, so its status must be kept: it cannot be fetched a
            // second time.
            ending = status;
            return false;
        }

        usleep (1000);
    }

    return false;
}

void RunningQuilo::goOn() const
{
    kill (process, SIGCONT);
}

void RunningQuilo::send (int signal) const
{
    kill (process, signal);
}

Outcome RunningQuilo::waitForTheEnd()
{
    constexpr int limitMs = 300000, stepMs = 10;
    std::string text;
    char chunk[4096];

    // One held where its test did not look for it goes on; one that does not end in time is killed.
    for (int waitedMs = 0;; waitedMs += stepMs)
    {
        // Output is taken first, because a child that filled the pipe would block in its write and
        // never end.
        if (pollfd readable { output, POLLIN, 0 }; poll (&readable, 1, stepMs) > 0)
        {
            const auto count = read (output, chunk, sizeof (chunk));

            // The loop ends at the end of the pipe, not at the end of the child, so what was
            // written last is still collected.
            if (count <= 0)
                break;

            text.append (chunk, static_cast<std::size_t> (count));
        }
        else if (int status = 0; ! ending && waitpid (process, &status, WNOHANG | WUNTRACED) == process)
        {
            if (WIFSTOPPED (status))
                goOn();
            else
                ending = status;
        }
        else if (waitedMs > limitMs)
        {
            kill (process, SIGKILL);
        }
    }

    // Set to -1 so that the destructor does not close the descriptor again.
    close (std::exchange (output, -1));

    // The pipe can close before the loop has seen the child end.
    if (! ending)
    {
        int status = 0;
        waitpid (process, &status, 0);
        ending = status;
    }

    // An exit with 3 gives 3, and an end by SIGKILL gives -9.
    return { WIFEXITED (*ending) ? WEXITSTATUS (*ending) : -WTERMSIG (*ending), text };
}
} // namespace bv::test
