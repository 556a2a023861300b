#pragma once

// Which wider instruction sets this processor runs, for kernels that keep a second, wider
// build of their inner loop next to the baseline one and pick between them once per block.
// Both builds of a kernel compute the same values in the same order; only how many lanes an
// instruction carries differs.
//
// TOLVEK_DSP_AVX2_PATH is 1 where such a build can be compiled (x86-64 with GCC, Clang or
// MSVC); a function built for AVX2 carries TOLVEK_DSP_TARGET_AVX2 and may be called only
// when hasAvx2() is true. The attribute enables AVX2 alone, never FMA: a fused multiply-add
// rounds once where the baseline build rounds twice.

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#define TOLVEK_DSP_AVX2_PATH 1
#define TOLVEK_DSP_TARGET_AVX2 __attribute__((target("avx2")))
#elif defined(_M_X64) && defined(_MSC_VER)
#define TOLVEK_DSP_AVX2_PATH 1
#define TOLVEK_DSP_TARGET_AVX2
#else
#define TOLVEK_DSP_AVX2_PATH 0
#define TOLVEK_DSP_TARGET_AVX2
#endif

namespace Tolvek::Dsp
{

// [any] True when both the processor and the operating system support AVX2 and it is
// allowed. Asked of the processor once; later calls read the stored answer.
bool hasAvx2() noexcept;

// [any] Lets a test or benchmark run the baseline builds on a machine with AVX2 (allowed
// false) and return to the wider ones (true, the default).
void allowAvx2(bool allowed) noexcept;

} // namespace Tolvek::Dsp
