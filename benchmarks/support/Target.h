#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <sstream>
#include <string>

namespace bv::bench
{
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

/** One row of the table that scripts/bench prints: `measured` may be at most `limit` times `baseline`. */
struct Target
{
    std::string what; ///< Such as "Reading 2,000 cuts / reading uncut".
    std::string unit; ///< Of `measured` and `baseline`.
    double measured = 0.0;
    double baseline = 0.0;
    double limit = 1.0;
};

/** Makes a benchmark a row of the table. One target a benchmark; register it with Iterations (1). */
inline void reportTarget (benchmark::State& state, const Target& target)
{
    std::ostringstream row;
    row << "target | " << target.what << " | " << target.unit << " | " << target.measured << " | " << target.baseline
        << " | " << target.limit;
    state.SetLabel (row.str());
}
} // namespace bv::bench
