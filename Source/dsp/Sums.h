#pragma once

#include <span>

namespace strip
{
// These add in several lanes at once, in an order that is the same on every processor.

double sumOf (std::span<const double>) noexcept;
double sumOfSquares (std::span<const double>) noexcept;
} // namespace strip
