#include "platform/Process.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/resource.h>

namespace bv
{
void raiseOpenFileLimit()
{
    if (rlimit limit {}; getrlimit (RLIMIT_NOFILE, &limit) == 0)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit (RLIMIT_NOFILE, &limit);
    }
}

void refuseAGuessedDisplay()
{
    // Without a colon a name is no display's, so a connection fails at once, without trying any server.
    if (const auto* name = std::getenv ("DISPLAY"); name == nullptr || *name == '\0')
        setenv ("DISPLAY", "none", 1);
}

void endProcessOnInterrupt()
{
    std::signal (SIGINT, SIG_DFL);
}

const char* libraryHolding (const void* address)
{
    Dl_info info {};
    return dladdr (address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}
} // namespace bv
