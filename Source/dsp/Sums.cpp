/*
 * Both sums run through one loop and differ only in the lambda, which is generic because it adds
 * whole lanes as well as single values.
 */
#include "dsp/Sums.h"

#include "dsp/detail/Vectorised.h"

namespace strip
{
namespace
{
template <typename Add>
double sumInLanes (std::span<const double> values, Add add) noexcept
{
    DoubleLanes sums {}, next;
    std::size_t i = 0;

    for (; i + numDoubleLanes <= values.size(); i += numDoubleLanes)
    {
        load (next, &values[i]);
        add (sums, next);
    }

    // Rounding depends on this order, so changing it changes results. An empty span gives zero.
    auto sum = (sums[0] + sums[2]) + (sums[1] + sums[3]);

    for (; i < values.size(); ++i)
        add (sum, values[i]);

    return sum;
}
} // namespace

VECTORISED double sumOf (std::span<const double> values) noexcept
{
    return sumInLanes (values, [] (auto& sum, const auto& x) { sum += x; });
}

VECTORISED double sumOfSquares (std::span<const double> values) noexcept
{
    return sumInLanes (values, [] (auto& sum, const auto& x) { sum += x * x; });
}
} // namespace strip
