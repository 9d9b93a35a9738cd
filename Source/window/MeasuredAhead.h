#pragma once

#include "chapter/Chapter.h"
#include "platform/Progress.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace bv
{
/** Works something out from the whole chapter ahead of need, since for a long chapter that takes a while. It has a
    thread of its own, so that it neither waits for a job nor holds one up, nor keeps the message thread. Call it on the
    message thread only.
*/
template <typename Result>
class MeasuredAhead
{
public:
    /** Runs on the measuring thread. It may stop early once `isStillWanted` answers false. */
    using Measure = std::function<Result (const Chapter&, const Progress& isStillWanted)>;

    MeasuredAhead (const Chapter& source, Measure measureChapter)
        : chapter (source),
          measure (std::move (measureChapter))
    {
    }

    ~MeasuredAhead() { wantedVersion = none; }

    /** Starts measuring, unless the chapter is as it was at the last start. */
    void start()
    {
        const int version = chapter.version;
        isDue = true;

        if (wantedVersion.exchange (version) == version)
            return;

        const auto isStillWanted = [this, version] (double)
        { return wantedVersion == version && chapter.version == version; };

        measurement = std::async (std::launch::async,
                                  [this, isStillWanted]
                                  {
                                      auto result = measure (chapter, isStillWanted);
                                      return isStillWanted (1.0) ? std::optional (std::move (result)) : std::nullopt;
                                  });
    }

    /** Whether a measurement that was started has yet to end, wanted or not. */
    bool isMeasuring() const
    {
        return measurement.valid() && measurement.wait_for (std::chrono::seconds (0)) != std::future_status::ready;
    }

    /** Answers the result once after each start, for the chapter as it is now, waiting for it if need be. */
    std::optional<Result> collect()
    {
        if (! isDue)
            return std::nullopt;

        // A measurement that ended before an edit holds an answer all the same, and it is outdated.
        while (wantedVersion != chapter.version || ! measurement.get())
            start();

        isDue = false;
        return measurement.get();
    }

private:
    static constexpr int none = -1;

    const Chapter& chapter;
    const Measure measure;
    std::atomic<int> wantedVersion = none;
    bool isDue = false;

    /** Holds nothing when an edit overtook the reading. Letting go of it waits for its thread, so it comes last. */
    std::shared_future<std::optional<Result>> measurement;
};
} // namespace bv
