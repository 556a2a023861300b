#pragma once

// Flush-to-zero and denormals-are-zero for the scope of one render call, as the plug-in sets
// them for every process call; the caller's floating-point control state comes back on exit.
// Denormals in the filters' and delays' decaying tails would otherwise cost many times a
// normal sample. Elsewhere than on x86 it does nothing. [audio]

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define VANTLE_TOOLS_HAS_MXCSR 1
#endif

namespace Vantle::Tools
{

class DenormalGuard
{
public:
#ifdef VANTLE_TOOLS_HAS_MXCSR
    DenormalGuard() noexcept
        : saved_(_mm_getcsr())
    {
        // Bit 15 flush-to-zero, bit 6 denormals-are-zero.
        _mm_setcsr(saved_ | 0x8040u);
    }
    ~DenormalGuard()
    {
        _mm_setcsr(saved_);
    }
#else
    DenormalGuard() noexcept = default;
#endif
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#ifdef VANTLE_TOOLS_HAS_MXCSR
    unsigned saved_;
#endif
};

} // namespace Vantle::Tools
