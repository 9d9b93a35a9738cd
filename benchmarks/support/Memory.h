#pragma once

#include <juce_core/juce_core.h>

#include <fstream>
#include <malloc.h>

namespace bv::bench
{
/** Watches this process's resident memory from the moment that it is made. One at a time. */
class MemoryWatch
{
public:
    MemoryWatch()
    {
        constexpr auto resetThePeak = "5";

        // What earlier benchmarks have freed must not count, nor be there to use for nothing.
        malloc_trim (0);
        std::ofstream ("/proc/self/clear_refs") << resetThePeak;
        startMegabytes = peakMegabytes();
    }

    double peakMegabytes() const
    {
        const auto status = juce::File ("/proc/self/status").loadFileAsString();
        return status.fromFirstOccurrenceOf ("VmHWM:", false, false).getDoubleValue() / 1024.0;
    }

    double riseMegabytes() const { return peakMegabytes() - startMegabytes; }

private:
    double startMegabytes = 0.0;
};
} // namespace bv::bench
