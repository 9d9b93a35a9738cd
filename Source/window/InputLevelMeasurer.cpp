/*
 * Ties each reading to one chapter version. A changed version makes the reading yield nothing,
 * whereupon collect() starts afresh and waits again.
 */
#include "window/InputLevelMeasurer.h"

namespace bv
{
void InputLevelMeasurer::start()
{
    const int version = chapter.version;
    isDue = true;

    if (wantedVersion.exchange (version) == version)
        return;

    const auto isStillWanted = [this, version] (double)
    { return wantedVersion == version && chapter.version == version; };

    const auto measure = [this, isStillWanted]
    {
        const auto level = measureInputLevel (chapter, 0, chapter.length(), isStillWanted);
        return isStillWanted (1.0) ? std::optional (level) : std::nullopt;
    };

    // The assignment waits for the previous thread, whose isStillWanted answers false by now
    // because wantedVersion has moved on.
    measurement = std::async (std::launch::async, measure);
}

std::optional<InputLevel> InputLevelMeasurer::collect()
{
    if (! isDue)
        return std::nullopt;

    while (! measurement.get())
        start();

    isDue = false;
    return measurement.get();
}
} // namespace bv
