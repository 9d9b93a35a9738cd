#pragma once

/** VECTORISED compiles a function twice, for any x86-64 processor and for those with AVX2, and lets the loader choose.
    Both give the same bits, because the compiler may neither fuse nor reorder arithmetic. The choice is made before a
    sanitizer has started, so sanitized builds do without.

    INDEPENDENT_ITERATIONS promises that no turn of the loop after it touches what another turn writes.
*/
#if defined(__GNUC__) && ! defined(__clang__)
#define INDEPENDENT_ITERATIONS _Pragma ("GCC ivdep")
#if defined(__x86_64__) && defined(__linux__) && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#define VECTORISED [[gnu::flatten, gnu::target_clones ("avx2", "default")]]
#else
#define VECTORISED
#endif
#else
#define INDEPENDENT_ITERATIONS
#define VECTORISED
#endif
