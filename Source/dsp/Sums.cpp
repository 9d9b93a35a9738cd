#include "dsp/Sums.h"

#include "dsp/Vectorised.h"

#include <array>
#include <numeric>

namespace strip
{
namespace
{
template <typename Term>
double sumInLanes (std::span<const double> values, Term term) noexcept
{
    std::array<double, 16> lanes {};
    std::size_t i = 0;

    for (; i + lanes.size() <= values.size(); i += lanes.size())
        for (std::size_t lane = 0; lane < lanes.size(); ++lane)
            lanes[lane] += term (values[i + lane]);

    auto sum = std::accumulate (lanes.begin(), lanes.end(), 0.0);

    for (; i < values.size(); ++i)
        sum += term (values[i]);

    return sum;
}
} // namespace

VECTORISED double sumOf (std::span<const double> values) noexcept
{
    return sumInLanes (values, [] (double x) { return x; });
}

VECTORISED double sumOfSquares (std::span<const double> values) noexcept
{
    return sumInLanes (values, [] (double x) { return x * x; });
}
} // namespace strip
