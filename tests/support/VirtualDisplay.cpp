#include "support/VirtualDisplay.h"

#include "support/Children.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>
#include <utility>

namespace bv::test
{
namespace
{
pid_t startServer (int numberPipe)
{
    const auto descriptor = std::to_string (numberPipe);
    const auto child = fork();

    if (child == 0)
    {
        prctl (PR_SET_PDEATHSIG, SIGTERM);
        dup2 (open ("/dev/null", O_WRONLY), STDERR_FILENO);
        execlp ("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", "1440x960x24", "-nolisten", "tcp",
                "-noreset", nullptr);
        _exit (127);
    }

    return child;
}

/** Empty when nothing comes within the time that a server has to start. */
std::string readLine (int descriptor)
{
    constexpr int startingMs = 30'000;
    std::string line;
    pollfd request { descriptor, POLLIN, 0 };

    for (char character = 0;
         poll (&request, 1, startingMs) == 1 && read (descriptor, &character, 1) == 1 && character != '\n';)
        line += character;

    return line;
}

// Xlib ends the process on a harmless protocol error. JUCE prevents that in an application, but not in a test program.
void ignoreProtocolErrors()
{
    using Handler = int (*) (void*, void*);

    if (auto* xlib = dlopen ("libX11.so.6", RTLD_NOW))
        reinterpret_cast<Handler (*) (Handler)> (dlsym (xlib, "XSetErrorHandler")) ([] (void*, void*) { return 0; });
}
} // namespace

VirtualDisplay::VirtualDisplay()
{
    int ends[2] {};

    if (pipe (ends) != 0)
        throw std::runtime_error ("no pipe for Xvfb");

    server = startServer (ends[1]);
    close (ends[1]);
    const auto number = readLine (ends[0]); // Written once the server takes connections.
    close (ends[0]);

    if (number.empty())
    {
        stopServer();
        throw std::runtime_error ("Xvfb did not start");
    }

    if (const auto* display = std::getenv ("DISPLAY"))
        previousDisplay = display;

    setenv ("DISPLAY", (":" + number).c_str(), 1);
    ignoreProtocolErrors();
}

VirtualDisplay::~VirtualDisplay()
{
    setenv ("DISPLAY", previousDisplay.c_str(), 1);
    stopServer();
}

void VirtualDisplay::stopServer()
{
    if (server > 0)
        endChild (std::exchange (server, -1), SIGTERM);
}
} // namespace bv::test
