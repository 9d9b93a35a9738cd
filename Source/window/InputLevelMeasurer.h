#pragma once

#include "operations/InputLevel.h"

#include <future>
#include <optional>

namespace bv
{
/** Measures the whole chapter's input level ahead of need, since for a long chapter that takes seconds. It has a thread
    of its own, so that it neither waits for a job nor holds one up. Call it on the message thread only.
*/
class InputLevelMeasurer
{
public:
    explicit InputLevelMeasurer (const Chapter& source) : chapter (source) { }
    ~InputLevelMeasurer() { wantedVersion = none; }

    /** Starts measuring, unless the chapter is as it was at the last start. */
    void start();

    /** Answers the level once after each start, waiting for it if need be. */
    std::optional<InputLevel> collect();

private:
    static constexpr int none = -1;

    const Chapter& chapter;
    std::atomic<int> wantedVersion = none;
    bool isDue = false;

    /** Holds nothing when an edit overtook the reading. Letting go of it waits for its thread, so it comes last. */
    std::shared_future<std::optional<InputLevel>> measurement;
};
} // namespace bv
