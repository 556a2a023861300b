#include "dsp/cpu_features.h"

#include <atomic>

#if TOLVEK_DSP_AVX2_PATH && defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace Tolvek::Dsp
{

namespace
{

bool detectAvx2() noexcept
{
#if TOLVEK_DSP_AVX2_PATH && (defined(__GNUC__) || defined(__clang__))
    // Also checks that the operating system saves the wide registers (OSXSAVE and XCR0).
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#elif TOLVEK_DSP_AVX2_PATH
    int regs[4] = {};
    __cpuid(regs, 0);
    if (regs[0] < 7) return false;
    __cpuid(regs, 1);
    constexpr int kOsxsave = 1 << 27;
    constexpr int kAvx = 1 << 28;
    if ((regs[2] & (kOsxsave | kAvx)) != (kOsxsave | kAvx)) return false;
    // The operating system saves the SSE and AVX register state.
    if ((_xgetbv(0) & 0x6) != 0x6) return false;
    __cpuidex(regs, 7, 0);
    constexpr int kAvx2 = 1 << 5;
    return (regs[1] & kAvx2) != 0;
#else
    return false;
#endif
}

std::atomic<bool> avx2Allowed{true};

} // namespace

bool hasAvx2() noexcept
{
    static const bool supported = detectAvx2();
    return supported && avx2Allowed.load(std::memory_order_relaxed);
}

void allowAvx2(bool allowed) noexcept
{
    avx2Allowed.store(allowed, std::memory_order_relaxed);
}

} // namespace Tolvek::Dsp
