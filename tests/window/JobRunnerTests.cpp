/*
 * Checks that stopping a JobRunner winds up the running job and runs neither the queued job nor
 * any completion.
 */
#include "WindowTest.h"

#include <latch>
#include <thread>

namespace bv::test
{
TEST (JobRunner, StoppingWaitsForTheRunningJobDropsTheRestAndCompletesNone)
{
    FakeDesktop desktop;
    JobRunner jobs ([&] (std::function<void()> completion) { desktop.post (std::move (completion)); });
    std::latch running (1);
    bool wound = false, secondRan = false, completed = false;

    jobs.start ("Waiting",
                [&] (const Progress& progress)
                {
                    running.count_down();

                    // The job ends only when progress returns false, so stop has to bring that
                    // about or it would wait for ever.
                    while (progress (0.25))
                        std::this_thread::yield();

                    wound = true;
                    return [&] { completed = true; };
                });

    jobs.startQuietly (
        [&] (const Progress&)
        {
            secondRan = true;
            return nullptr;
        });

    // Without this wait, stop could come before the first job had begun.
    running.wait();
    jobs.stop();
    desktop.deliver();

    EXPECT_TRUE (wound);
    EXPECT_FALSE (secondRan);
    EXPECT_FALSE (completed);
    EXPECT_EQ (jobs.progress(), 0.25);
}
} // namespace bv::test
