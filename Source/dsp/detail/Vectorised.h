#pragma once

#include <cstddef>
#include <cstring>

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__)                             \
    && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
/** Compiles a function twice, for any x86-64 processor and for those with AVX2, and lets the loader choose. Both give
    the same bits, because the compiler may neither fuse nor reorder arithmetic. The loader chooses before a sanitizer
    has started, so sanitized builds do without.
*/
#define VECTORISED [[gnu::flatten, gnu::target_clones ("avx2", "default")]]
#else
#define VECTORISED
#endif

/** Promises that no turn of the loop after it touches what another turn writes. */
#if defined(__clang__)
#define INDEPENDENT_ITERATIONS _Pragma ("clang loop vectorize(assume_safety)")
#else
#define INDEPENDENT_ITERATIONS _Pragma ("GCC ivdep")
#endif

namespace strip
{
// Values that are added and multiplied abreast. A long sum needs them spelt out, since the compiler may not reorder it.
// Pass them by reference: by value, the two builds of a function would disagree on how.
using FloatLanes [[gnu::vector_size (32)]] = float;
using DoubleLanes [[gnu::vector_size (32)]] = double;

inline constexpr std::size_t numFloatLanes = sizeof (FloatLanes) / sizeof (float);
inline constexpr std::size_t numDoubleLanes = sizeof (DoubleLanes) / sizeof (double);

inline void load (FloatLanes& lanes, const float* values) noexcept
{
    std::memcpy (&lanes, values, sizeof lanes);
}

inline void load (DoubleLanes& lanes, const double* values) noexcept
{
    std::memcpy (&lanes, values, sizeof lanes);
}
} // namespace strip
