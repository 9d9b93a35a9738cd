#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bv::bench
{
/** Ends the run as a failure, since work that fails is quick and would pass for a good result. */
inline void require (bool succeeded, const juce::String& error)
{
    if (! succeeded)
        throw std::runtime_error (error.toStdString());
}

/** The least processor time, in seconds and over all threads, that `work` takes in a few tries. */
template <typename Work>
double cpuSecondsOf (Work&& work, int tries = 3)
{
    auto least = std::numeric_limits<double>::max();

    for (int i = 0; i < tries; ++i)
    {
        const auto start = std::clock();
        work();
        least = std::min (least, static_cast<double> (std::clock() - start) / CLOCKS_PER_SEC);
    }

    return least;
}

/** How long `work` keeps its caller waiting, in seconds. */
template <typename Work>
double wallSecondsOf (Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** One row of the table that scripts/bench prints: `measured` may be at most `limit` times `baseline`. */
struct Target
{
    std::string what; ///< Such as "Reading 2,000 cuts / reading uncut".
    std::string unit; ///< Of `measured` and `baseline`.
    double measured = 0.0;
    double baseline = 0.0;
    std::optional<double> limit = 1.0; ///< None for a figure that is only reported.
};

using Targets = std::vector<Target>;

/** Prints the lines that benchmarks/targets.awk makes its table of. */
inline void report (const Targets& targets)
{
    for (const auto& target : targets)
        std::cout << "target | " << target.what << " | " << target.unit << " | " << target.measured << " | "
                  << target.baseline << " | " << target.limit.value_or (0.0) << std::endl;
}

template <auto measure>
void target (benchmark::State& state)
{
    for (auto _ : state)
        report (Targets { measure() });
}
} // namespace bv::bench

/** Registers a function that measures subject and baseline by itself, and answers a Target or several. */
#define QUILO_TARGET(measure)                                                                                          \
    BENCHMARK (bv::bench::target<measure>)->Name (#measure)->Iterations (1)->Unit (benchmark::kSecond)
