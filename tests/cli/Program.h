#pragma once

#include <juce_core/juce_core.h>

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

    /** Sends it a signal, SIGINT being Ctrl-C. */
    void send (int signal) const;

    /** Call once. */
    Outcome waitForTheEnd();

private:
    pid_t process = 0;
    int output = -1;
};
} // namespace bv::test
