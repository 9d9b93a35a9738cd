#include "platform/Process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace bv::test
{
TEST (Process, EveryFileThatTheSystemAllowsCanBeOpen)
{
    // Started from a shell that keeps the usual low soft limit, the program could hold only a few hundred takes.
    rlimit limit {};
    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &limit), 0);
    const auto hardLimit = limit.rlim_max;
    limit.rlim_cur = std::min<rlim_t> (hardLimit, 64);
    ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &limit), 0);

    raiseOpenFileLimit();

    ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &limit), 0);
    EXPECT_EQ (limit.rlim_cur, hardLimit);
}
} // namespace bv::test
