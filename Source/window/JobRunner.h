#pragma once

#include "platform/Progress.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace bv
{
/** Runs long work on one worker thread, in the order it was started, and brings each outcome back to the message
    thread. Call it on the message thread only.
*/
class JobRunner
{
public:
    /** Runs on the message thread once the work is over. May be empty. */
    using Completion = std::function<void()>;

    /** Runs on the worker thread. The progress answers false once the runner has been stopped. */
    using Work = std::function<Completion (const Progress&)>;

    /** Hands a function over to the message thread. It is called on the worker thread. */
    using Post = std::function<void (std::function<void()>)>;

    explicit JobRunner (Post);
    ~JobRunner();

    /** Starts a job that the user asked for. The runner is busy, under that name, until just before its completion. */
    void start (const juce::String& name, Work);

    /** Starts a job that shows nothing and keeps nobody waiting. */
    void startQuietly (Work);

    /** Drops the jobs that are waiting, stops the one that is running and waits for it, however long that takes. No
        completion runs from then on, so both work and completions may refer to whoever calls this before going away.
    */
    void stop();

    bool isBusy() const noexcept { return name.isNotEmpty(); }
    const juce::String& busyText() const noexcept { return name; }

    /** The fraction of the user's job that is done. */
    double progress() const noexcept { return jobProgress; }

    /** Whether any work, quiet or not, is running or waiting. */
    bool hasWork() const { return pool.getNumJobs() > 0; }

    /** Called just before a job that the user asked for is handed to the worker. */
    std::function<void()> beforeUsersJob;

    /** Called when a user's job has started, and after its completion. */
    std::function<void()> onBusyChange;

private:
    void finish (const Completion&);

    Post post;
    juce::String name;
    std::atomic<double> jobProgress = 0.0;

    /** Shared with the completions on their way, which can outlive the runner. */
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>> (false);

    juce::ThreadPool pool { 1 };
};
} // namespace bv
