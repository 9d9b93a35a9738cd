#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace bv
{
/** A thread that serves the audio thread, which cannot wake it without risking a wait. It runs its task every few
    milliseconds for as long as the task answers true, and then sleeps until wake().
*/
class PollingThread : private juce::Thread
{
public:
    PollingThread (const juce::String& name, std::function<bool()> taskToRun)
        : Thread (name),
          task (std::move (taskToRun))
    {
        startThread();
    }

    /** Waits for the task, however long it takes: a thread killed inside a write would lose audio. */
    ~PollingThread() override { stopThread (forever); }

    void wake() const { notify(); }

private:
    static constexpr int intervalMs = 10;
    static constexpr int forever = -1;

    void run() override
    {
        while (! threadShouldExit())
            wait (task() ? intervalMs : forever);
    }

    const std::function<bool()> task;
};
} // namespace bv
