#pragma once

// Flush-to-zero and denormals-are-zero for one scope, with the caller's
// floating-point control state given back on exit. Denormal samples in the
// filters' and delays' decaying tails cost many times a normal operation on
// x86; the host's own state must not change under it. Wraps every render
// call, in the plug-in and in the tools alike. [audio] Inline, no
// allocation, no system call.
//
//   { ScopedDenormalFlush flush; renderBlock(); }

#include <cstdint>

#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64)
#include <xmmintrin.h>
#define VANTLE_DENORMAL_FLUSH_SSE 1
#elif defined(__aarch64__)
#define VANTLE_DENORMAL_FLUSH_AARCH64 1
#endif

namespace Tolvek::Dsp
{

class ScopedDenormalFlush
{
public:
#if defined(VANTLE_DENORMAL_FLUSH_SSE)
    // MXCSR bit 15 flushes denormal results to zero, bit 6 reads denormal
    // operands as zero.
    static constexpr uint32_t kFlushBits = 0x8040;

    ScopedDenormalFlush() noexcept
        : saved(_mm_getcsr())
    {
        _mm_setcsr(saved | kFlushBits);
    }
    ~ScopedDenormalFlush()
    {
        _mm_setcsr(saved);
    }

private:
    unsigned int saved;
#elif defined(VANTLE_DENORMAL_FLUSH_AARCH64)
    // FPCR bit 24 (FZ) flushes denormal operands and results alike.
    static constexpr uint64_t kFlushBits = uint64_t{1} << 24;

    ScopedDenormalFlush() noexcept
    {
        asm volatile("mrs %0, fpcr" : "=r"(saved));
        const uint64_t flushed = saved | kFlushBits;
        asm volatile("msr fpcr, %0" : : "r"(flushed));
    }
    ~ScopedDenormalFlush()
    {
        asm volatile("msr fpcr, %0" : : "r"(saved));
    }

private:
    uint64_t saved = 0;
#else
    // No known control register: denormals stay as the platform treats them.
    ScopedDenormalFlush() noexcept = default;
#endif

public:
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;
};

} // namespace Tolvek::Dsp
