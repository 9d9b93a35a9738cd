/*
 * Keeps a running total of allocations for each thread, fed by sanitizer hooks or, without a
 * sanitizer, by versions of malloc and its relatives that count and then pass the call on to
 * glibc. A counter notes the total when it is made and answers the difference, so counters may
 * overlap.
 */
#include "support/AllocationCounter.h"

#include <cstddef>

namespace
{
// Initialised with a constant, so touching it inside malloc runs no initialiser that could itself
// allocate.
thread_local long allocationsOnThisThread = 0;
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// A sanitizer owns malloc, and tells us of each call.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

[[maybe_unused]] static const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, std::size_t) { ++allocationsOnThisThread; }, [] (const volatile void*) {});

#else

extern "C" {
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_realloc (block, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    ++allocationsOnThisThread;
    return __libc_memalign (alignment, size);
}
}

#endif

namespace bv::test
{
AllocationCounter::AllocationCounter() noexcept : countAtStart (allocationsOnThisThread) { }

// To be called on the thread that made the counter, since the totals are per thread.
long AllocationCounter::count() const noexcept
{
    return allocationsOnThisThread - countAtStart;
}
} // namespace bv::test
