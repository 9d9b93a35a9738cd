#include "platform/Process.h"

#include <csignal>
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

void endProcessOnInterrupt()
{
    std::signal (SIGINT, SIG_DFL);
}
} // namespace bv
