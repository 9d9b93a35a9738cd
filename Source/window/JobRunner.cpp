/*
 * Passes work to the pool's one thread and posts the completion it returns to the message thread.
 * A user's job is a quiet job in a wrapper that records progress and ends in finish(), even when
 * its own completion is empty.
 */
#include "window/JobRunner.h"

namespace bv
{
JobRunner::JobRunner (Post postToMessageThread) : post (std::move (postToMessageThread)) { }

JobRunner::~JobRunner()
{
    stop();
}

void JobRunner::start (const juce::String& jobName, Work work)
{
    jassert (! isBusy());
    juce::NullCheckedInvocation::invoke (beforeUsersJob);
    name = jobName;
    jobProgress = 0.0;

    startQuietly (
        [this, work = std::move (work)] (const Progress& mayGoOn) -> Completion
        {
            const auto completion = work (
                [&] (double fractionDone)
                {
                    jobProgress = fractionDone;
                    return mayGoOn (fractionDone);
                });

            return [this, completion] { finish (completion); };
        });

    juce::NullCheckedInvocation::invoke (onBusyChange);
}

void JobRunner::finish (const Completion& completion)
{
    // Cleared first, so that the completion finds the runner idle and may start another user's
    // job.
    name.clear();
    juce::NullCheckedInvocation::invoke (completion);
    juce::NullCheckedInvocation::invoke (onBusyChange);
}

void JobRunner::startQuietly (Work work)
{
    if (*stopped)
        return;

    pool.addJob (
        [this, work = std::move (work)]
        {
            // The work runs here, while the argument for post is being built. The lambda holds its
            // own share of the flag, since it may run after the runner has gone.
            post (
                [stopped = stopped, completion = work ([this] (double) { return ! *stopped; })]
                {
                    if (completion && ! *stopped)
                        completion();
                });
        });
}

void JobRunner::stop()
{
    // Left to itself, the pool would kill its thread after a few seconds, in the middle of whatever it is writing.
    constexpr int waitForever = -1;

    *stopped = true;
    pool.removeAllJobs (true, waitForever);
}
} // namespace bv
