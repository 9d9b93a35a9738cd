#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace bv::test
{
struct Outcome
{
    int status = 0; ///< The exit status, or minus the signal that ended the program.
    std::string output;

    bool operator== (const Outcome&) const = default;

    friend std::ostream& operator<< (std::ostream& out, const Outcome& outcome)
    {
        return out << "status " << outcome.status << ": " << outcome.output;
    }
};

/** The real program, started in a folder with exactly these arguments, and with these variables set for it alone. */
class RunningQuilo
{
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    RunningQuilo (const juce::File& workingFolder, std::vector<std::string> arguments, const Environment& = {});

    /** Kills it if it is still there. */
    ~RunningQuilo();

    /** Variables that stop the program, as a debugger would, right after the first call that succeeds on a path that
        a shell pattern matches: "create" or "read" (an opening), "rename" (onto the path), "remove", "mkdir", "rmdir".
        With "+gone" ("read+gone"), the thread that made the call then goes on only once that path is gone.
    */
    static Environment heldAfter (const std::vector<std::pair<std::string, std::string>>& callsAndPatterns);

    /** Waits until it is held. False when it ended first, or was not held within a minute. */
    bool waitUntilHeld();

    /** Lets it go on from where it is held. */
    void goOn() const;

    /** Sends it a signal, SIGINT being Ctrl-C. */
    void send (int signal) const;

    /** Call once. */
    Outcome waitForTheEnd();

private:
    pid_t process = 0;
    int output = -1;
    std::optional<int> ending;
};
} // namespace bv::test
