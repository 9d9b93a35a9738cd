#include "support/Children.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace bv::test
{
namespace
{
/** An X server on display :0 while this lives, unless one is there already. */
class FirstDisplay
{
public:
    FirstDisplay()
    {
        if (isServed())
            return;

        server = fork();

        if (server == 0)
        {
            prctl (PR_SET_PDEATHSIG, SIGTERM);
            dup2 (open ("/dev/null", O_WRONLY), STDERR_FILENO);
            execlp ("Xvfb", "Xvfb", ":0", "-nolisten", "tcp", nullptr);
            _exit (127);
        }

        using namespace std::chrono_literals;

        for (auto waited = 0ms; ! isServed() && waited < 10s; waited += 20ms)
            std::this_thread::sleep_for (20ms);
    }

    ~FirstDisplay()
    {
        if (server > 0)
            endChild (server, SIGTERM);
    }

    FirstDisplay (const FirstDisplay&) = delete;
    FirstDisplay& operator= (const FirstDisplay&) = delete;

    static bool isServed() { return std::filesystem::exists ("/tmp/.X11-unix/X0"); }

private:
    pid_t server = -1;
};

/** What the program wrote to its standard error with DISPLAY unset, once it ended or was ended. */
juce::String runWithNoDisplayNamed (std::chrono::milliseconds patience)
{
    const std::string named = std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "";
    unsetenv ("DISPLAY");
    juce::ChildProcess quilo;
    const auto started = quilo.start (QUILO_PROGRAM, juce::ChildProcess::wantStdErr);
    setenv ("DISPLAY", named.c_str(), 1);

    if (! started)
        return "not started";

    if (! quilo.waitForProcessToFinish (static_cast<int> (patience.count())))
        quilo.kill();

    return quilo.readAllProcessOutput() + "exit status " + juce::String (quilo.getExitCode());
}
} // namespace

TEST (StartUp, WithNoDisplayNamedTheWindowIsNotOpenedOnTheFirstDisplayThatIsThere)
{
    const FirstDisplay firstDisplay;
    ASSERT_TRUE (firstDisplay.isServed()) << "Xvfb did not start on :0";

    using namespace std::chrono_literals;

    // Borrowing :0 would open the window there, and run on until it was ended.
    EXPECT_EQ (runWithNoDisplayNamed (20s), "Quilo needs a display to open its window on, and there is none.\n"
                                            "exit status 1");
}
} // namespace bv::test
