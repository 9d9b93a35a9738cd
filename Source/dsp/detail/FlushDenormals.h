#pragma once

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace strip
{
/** While this lives, the calling thread treats denormal numbers as zero. Every filter and smoother decays into them
    during digital silence, and many x86 processors are a hundred times slower on them.
*/
class ScopedFlushDenormals
{
public:
#if defined(__SSE2__)
    ScopedFlushDenormals() noexcept
    {
        _mm_setcsr (previousMode | flushResults | flushOperands);
    }
    ~ScopedFlushDenormals()
    {
        _mm_setcsr (previousMode);
    }
#else
    ScopedFlushDenormals() noexcept { }
#endif

    ScopedFlushDenormals (const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator= (const ScopedFlushDenormals&) = delete;

#if defined(__SSE2__)
private:
    static constexpr unsigned flushResults = 0x8000, flushOperands = 0x0040;
    const unsigned previousMode = _mm_getcsr();
#endif
};
} // namespace strip
