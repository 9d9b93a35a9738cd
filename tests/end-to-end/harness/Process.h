#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace bv::test
{
/** Another program. It is killed when this goes, or when the thread that started it ends. Any thread may kill it. */
class Process
{
public:
    /** What it prints goes to `log`, or with no file to where the test prints. */
    explicit Process (const juce::StringArray& command, const juce::File& log = {});
    ~Process() { kill(); }

    /** Ends it at once, as `kill -9` does, and waits a few seconds at most for it to go. */
    void kill();

    /** Its exit status, or minus the signal that ended it; nothing while it runs. */
    std::optional<int> outcome();

    /** The processor time that all its threads have used so far. Throws when it has ended. */
    double cpuSeconds();

    /** The files of the shared libraries that it has mapped so far. Throws when it has ended. */
    juce::StringArray loadedLibraries();

    /** Stops every thread of it for a while, as a machine that has other work does. Throws when it has ended. */
    void stopFor (std::chrono::milliseconds);

    /** From now on no file that it writes can grow beyond this size: writes past it fail as on a full disk. */
    void limitFileSize (std::optional<juce::int64> bytes) const;

private:
    void collect();

    const std::time_t started = std::time (nullptr);
    pid_t id = -1;
    std::mutex lock;
    std::optional<int> status;

    JUCE_DECLARE_NON_COPYABLE (Process)
};

/** Runs a program to its end, and answers all that it printed; nothing when it failed. */
std::optional<juce::String> tryToRun (const juce::StringArray& command);

/** The same for a program that must succeed. Throws, with what it printed, when it does not. */
juce::String run (const juce::StringArray& command);
} // namespace bv::test
