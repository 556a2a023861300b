#pragma once

// Four f32 lanes as one value: an SSE register on every x86-64 target, a plain array
// elsewhere. For the few kernels whose lanes the compiler does not vectorize on its own
// (their benchmarks show the difference); each operation is exactly the scalar one per lane,
// so results do not depend on which form is built.

#include "dsp/filter/lanes.h"

#if defined(__SSE2__) || defined(_M_X64)
#define TOLVEK_DSP_FLOAT4_SSE 1
#include <emmintrin.h>
#else
#define TOLVEK_DSP_FLOAT4_SSE 0
#include <cmath>
#endif

namespace Tolvek::Dsp
{

struct Float4
{
#if TOLVEK_DSP_FLOAT4_SSE
    __m128 v;

    static Float4 broadcast(float x) noexcept
    {
        return {_mm_set1_ps(x)};
    }
    // Lanes in order 0, 1, 2, 3.
    static Float4 of(float a, float b, float c, float d) noexcept
    {
        return {_mm_setr_ps(a, b, c, d)};
    }
    static Float4 load(const Filter::Lanes& x) noexcept
    {
        return {_mm_load_ps(x.v.data())};
    }
    void store(Filter::Lanes& x) const noexcept
    {
        _mm_store_ps(x.v.data(), v);
    }

    friend Float4 operator+(Float4 a, Float4 b) noexcept
    {
        return {_mm_add_ps(a.v, b.v)};
    }
    friend Float4 operator-(Float4 a, Float4 b) noexcept
    {
        return {_mm_sub_ps(a.v, b.v)};
    }
    friend Float4 operator*(Float4 a, Float4 b) noexcept
    {
        return {_mm_mul_ps(a.v, b.v)};
    }
    friend Float4 operator/(Float4 a, Float4 b) noexcept
    {
        return {_mm_div_ps(a.v, b.v)};
    }
    friend Float4 abs(Float4 a) noexcept
    {
        return {_mm_and_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)))};
    }
    // Lanes 2, 3, 0, 1.
    Float4 swapHalves() const noexcept
    {
        return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))};
    }
#else
    Filter::Lanes v;

    static Float4 broadcast(float x) noexcept
    {
        return {{{x, x, x, x}}};
    }
    static Float4 of(float a, float b, float c, float d) noexcept
    {
        return {{{a, b, c, d}}};
    }
    static Float4 load(const Filter::Lanes& x) noexcept
    {
        return {x};
    }
    void store(Filter::Lanes& x) const noexcept
    {
        x = v;
    }

    template <class Op>
    static Float4 map(Float4 a, Float4 b, Op op) noexcept
    {
        Float4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = op(a.v[i], b.v[i]);
        return r;
    }
    friend Float4 operator+(Float4 a, Float4 b) noexcept
    {
        return map(a, b, [](float x, float y) { return x + y; });
    }
    friend Float4 operator-(Float4 a, Float4 b) noexcept
    {
        return map(a, b, [](float x, float y) { return x - y; });
    }
    friend Float4 operator*(Float4 a, Float4 b) noexcept
    {
        return map(a, b, [](float x, float y) { return x * y; });
    }
    friend Float4 operator/(Float4 a, Float4 b) noexcept
    {
        return map(a, b, [](float x, float y) { return x / y; });
    }
    friend Float4 abs(Float4 a) noexcept
    {
        return map(a, a, [](float x, float) { return std::fabs(x); });
    }
    Float4 swapHalves() const noexcept
    {
        return {{{v[2], v[3], v[0], v[1]}}};
    }
#endif
};

} // namespace Tolvek::Dsp
