#include "Program.h"

#include <algorithm>
#include <csignal>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace bv::test
{
RunningQuilo::RunningQuilo (const juce::File& workingFolder, std::vector<std::string> arguments,
                            const Environment& environment)
{
    char program[] = QUILO_PROGRAM;
    std::vector<char*> argv { program };

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);

    // Made before the fork, since the child may only call what is safe in a signal handler.
    std::vector<std::string> variables;

    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (std::ranges::none_of (environment, [&] (const auto& set)
                                  { return std::string_view (*variable).starts_with (set.first + "="); }))
            variables.emplace_back (*variable);

    for (const auto& [name, value] : environment)
        variables.push_back (name + "=" + value);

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

        _exit (127);
    }

    close (ends[1]);
    output = ends[0];
}

void RunningQuilo::send (int signal) const
{
    kill (process, signal);
}

Outcome RunningQuilo::waitForTheEnd()
{
    std::string text;
    char chunk[4096];

    for (ssize_t count = 0; (count = read (output, chunk, sizeof (chunk))) > 0;)
        text.append (chunk, static_cast<std::size_t> (count));

    close (output);

    int status = 0;
    waitpid (process, &status, 0);
    return { WIFEXITED (status) ? WEXITSTATUS (status) : -WTERMSIG (status), text };
}
} // namespace bv::test
