#pragma once

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace bv::test
{
/** While this lives, no file of the process can grow beyond the given size: writes past it fail as on a full disk. */
class FullDisk
{
public:
    explicit FullDisk (std::int64_t largestFileBytes) : previousHandler (std::signal (SIGXFSZ, SIG_IGN))
    {
        getrlimit (RLIMIT_FSIZE, &previousLimit);
        const rlimit limit { static_cast<rlim_t> (largestFileBytes), previousLimit.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FullDisk()
    {
        setrlimit (RLIMIT_FSIZE, &previousLimit);
        std::signal (SIGXFSZ, previousHandler);
    }

    FullDisk (const FullDisk&) = delete;
    FullDisk& operator= (const FullDisk&) = delete;

private:
    void (*previousHandler) (int);
    rlimit previousLimit {};
};
} // namespace bv::test
