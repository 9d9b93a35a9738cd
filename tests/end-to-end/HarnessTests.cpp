#include "support/Children.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <optional>

namespace bv::test
{
// A stopped server acts on no SIGTERM, as one caught in its own loop does not: the test waits for it within a limit.
TEST (Harness, ADisplayServerThatDoesNotEndWhenAskedIsKilledAfterAGrace)
{
    std::optional<VirtualDisplay> display;
    display.emplace();
    const auto server = display->serverProcess();
    ASSERT_EQ (kill (server, SIGSTOP), 0);

    auto going = std::async (std::launch::async, [&] { display.reset(); });
    const auto wentInTime = going.wait_for (3 * childGrace) == std::future_status::ready;

    if (! wentInTime)
        kill (server, SIGCONT);

    going.wait();
    EXPECT_TRUE (wentInTime) << "the display's server was waited for without a limit";
    EXPECT_NE (kill (server, 0), 0) << "the display's server was left running, or uncollected";
}
} // namespace bv::test
