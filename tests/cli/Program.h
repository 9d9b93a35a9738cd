#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <string>
#include <sys/types.h>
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

/** The real program, started in a folder with exactly these arguments. */
class RunningQuilo
{
public:
    RunningQuilo (const juce::File& workingFolder, std::vector<std::string> arguments);

    void interrupt() const;

    /** Call once. */
    Outcome waitForTheEnd();

private:
    pid_t process = 0;
    int output = -1;
};
} // namespace bv::test
