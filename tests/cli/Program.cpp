#include "Program.h"

#include <csignal>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace bv::test
{
RunningQuilo::RunningQuilo (const juce::File& workingFolder, std::vector<std::string> arguments)
{
    char program[] = QUILO_PROGRAM;
    std::vector<char*> argv { program };

    for (auto& argument : arguments)
        argv.push_back (argument.data());

    argv.push_back (nullptr);
    int ends[2] {};

    if (pipe (ends) != 0 || (process = fork()) < 0)
        throw std::system_error (errno, std::generic_category(), program);

    if (process == 0)
    {
        if (dup2 (ends[1], STDOUT_FILENO) >= 0 && chdir (workingFolder.getFullPathName().toRawUTF8()) == 0)
            execv (program, argv.data());

        _exit (127);
    }

    close (ends[1]);
    output = ends[0];
}

void RunningQuilo::interrupt() const
{
    kill (process, SIGINT);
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
