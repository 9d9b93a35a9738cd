/*
 * Starts other programs with fork and execvp, and keeps the status of each once it has been
 * collected. Both kill() and outcome() may collect it, from different threads, so they share a
 * lock. Once the status is set neither uses the id again, since the system may have given it to
 * another process. run() and tryToRun() share a helper that waits for the end and reads the log.
 */
#include "end-to-end/harness/Process.h"

#include "end-to-end/harness/Waiting.h"
#include "support/Children.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace bv::test
{
namespace
{
/** A window's pixels are shared with the display, in memory that would outlast a killed program until a reboot. */
void releaseSharedMemoryOf (pid_t creator, std::time_t started)
{
    shm_info table {};
    // SHM_INFO answers the highest index in use. SHM_STAT takes such an index and answers the
    // segment's id, or a negative number for an unused slot.
    const auto lastIndex = shmctl (0, SHM_INFO, reinterpret_cast<shmid_ds*> (&table));

    for (int index = 0; index <= lastIndex; ++index)
    {
        shmid_ds segment {};
        const auto segmentId = shmctl (index, SHM_STAT, &segment);

        // Process ids are used again, so an older segment by the same creator id is left alone.
        // One that is still attached goes when its last user detaches.
        if (segmentId >= 0 && segment.shm_cpid == creator && segment.shm_ctime >= started)
            shmctl (segmentId, IPC_RMID, nullptr);
    }
}

// An exit with 3 gives 3, and death by SIGKILL gives -9.
int statusOf (int raw)
{
    return WIFEXITED (raw) ? WEXITSTATUS (raw) : -WTERMSIG (raw);
}

struct Finished
{
    bool succeeded;
    juce::String output;
};

Finished runToTheEnd (const juce::StringArray& command)
{
    // Declared before the process, so that the file outlives it.
    const juce::TemporaryFile log;
    Process process (command, log.getFile());
    waitFor ("the end of " + command.joinIntoString (" ").toStdString(), [&] { return process.outcome(); });
    return { process.outcome() == 0, log.getFile().loadFileAsString().trim() };
}
} // namespace

Process::Process (const juce::StringArray& command, const juce::File& log)
{
    std::vector<char*> arguments;

    for (const auto& argument : command)
        arguments.push_back (const_cast<char*> (argument.toRawUTF8()));

    arguments.push_back (nullptr);

    if ((id = fork()) < 0)
        throw std::system_error (errno, std::generic_category(), arguments[0]);

    // The parent leaves here. The rest runs in the child, until execvp replaces it.
    if (id > 0)
        return;

    prctl (PR_SET_PDEATHSIG, SIGKILL);

    // A disk that is really full fails the write, and sends no signal.
    std::signal (SIGXFSZ, SIG_IGN);

    // If the log cannot be opened, the child keeps the test's own output streams.
    if (const auto file = open (log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600); file >= 0)
        for (const auto stream : { STDOUT_FILENO, STDERR_FILENO })
            dup2 (file, stream);

    // This returns only when it fails. The child then leaves with 127 through _exit, which runs
    // none of the exit handlers copied from the test.
    execvp (arguments[0], arguments.data());
    perror (arguments[0]);
    _exit (127);
}

void Process::kill()
{
    const std::scoped_lock hold (lock);

    if (status)
        return;

    // One held in the kernel may outlast even SIGKILL for a while: that is waited for within a limit, not for ever.
    if (const auto raw = endChild (id, SIGKILL))
        status = statusOf (*raw);

    releaseSharedMemoryOf (id, started);
}

std::optional<int> Process::outcome()
{
    const std::scoped_lock hold (lock);

    if (! status)
        collect();

    return status;
}

void Process::collect()
{
    // With WNOHANG this answers 0 while the program runs. A status can be collected just once, so
    // it is kept, and the caller must hold the lock.
    if (int raw = 0; waitpid (id, &raw, WNOHANG) == id)
        status = statusOf (raw);
}

double Process::cpuSeconds()
{
    clockid_t clock {};
    timespec used {};

    // One that has ended keeps its clock until it has been collected.
    if (outcome() || clock_getcpuclockid (id, &clock) != 0 || clock_gettime (clock, &used) != 0)
        throw std::runtime_error ("The program has ended");

    return static_cast<double> (used.tv_sec) + 1.0e-9 * static_cast<double> (used.tv_nsec);
}

juce::StringArray Process::loadedLibraries()
{
    std::ifstream maps ("/proc/" + std::to_string (id) + "/maps");
    juce::StringArray libraries;

    // Each line: address range, permissions, offset, device, inode, then the mapped file's path.
    for (std::string line; std::getline (maps, line);)
        if (const auto path = juce::String (line).fromFirstOccurrenceOf (" /", true, false).trim();
            path.matchesWildcard ("*.so", false) || path.contains (".so."))
            libraries.addIfNotAlreadyThere (path);

    // Asked after the reading, as a program that ended meanwhile may have left the list cut short.
    if (outcome() || libraries.isEmpty())
        throw std::runtime_error ("The program has ended");

    return libraries;
}

void Process::stopFor (std::chrono::milliseconds duration)
{
    // The leading :: picks the system call, as the member kill() would end the program.
    if (outcome() || ::kill (id, SIGSTOP) != 0)
        throw std::runtime_error ("The program has ended");

    std::this_thread::sleep_for (duration);
    ::kill (id, SIGCONT);
}

void Process::limitFileSize (std::optional<juce::int64> bytes) const
{
    rlimit limit {};
    // Only the soft limit changes, so a later call can raise it again. With no size given, the
    // program gets the limit that the test itself has.
    getrlimit (RLIMIT_FSIZE, &limit);

    if (bytes)
        limit.rlim_cur = static_cast<rlim_t> (*bytes);

    if (prlimit (id, RLIMIT_FSIZE, &limit, nullptr) != 0)
        throw std::system_error (errno, std::generic_category(), "prlimit");
}

std::optional<juce::String> tryToRun (const juce::StringArray& command)
{
    const auto [succeeded, output] = runToTheEnd (command);
    return succeeded ? std::optional (output) : std::nullopt;
}

juce::String run (const juce::StringArray& command)
{
    const auto [succeeded, output] = runToTheEnd (command);

    if (! succeeded)
        throw std::runtime_error ((command.joinIntoString (" ") + " failed: " + output).toStdString());

    return output;
}
} // namespace bv::test
