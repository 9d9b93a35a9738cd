#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>

// What a mode gives back to the shell: lines on standard output, and an exit status.

namespace bv::cli
{
enum ExitStatus
{
    finished = 0,
    badUsage = 1,
    unreadableInput = 2,
    operationFailed = 3
};

/** The exit status of the self-check: the number of failures, but at most 255, since 256 would read as success. */
constexpr int exitStatusForFailures (int failures) noexcept
{
    return std::min (failures, 255);
}

inline void printLine (const juce::String& line)
{
    std::puts (line.toRawUTF8());
}
} // namespace bv::cli
