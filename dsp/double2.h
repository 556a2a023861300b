#pragma once

// Two f64 lanes as one value: an SSE2 register on every x86-64 target, a plain pair
// elsewhere. The double-precision counterpart of Float4; each operation is exactly the scalar
// one per lane.

#include <array>

#if defined(__SSE2__) || defined(_M_X64)
#define TOLVEK_DSP_DOUBLE2_SSE 1
#include <emmintrin.h>
#else
#define TOLVEK_DSP_DOUBLE2_SSE 0
#endif

namespace Tolvek::Dsp
{

struct Double2
{
#if TOLVEK_DSP_DOUBLE2_SSE
    __m128d v;

    static Double2 broadcast(double x) noexcept
    {
        return {_mm_set1_pd(x)};
    }
    // p must be 16-byte aligned.
    static Double2 load(const double* p) noexcept
    {
        return {_mm_load_pd(p)};
    }
    void store(double* p) const noexcept
    {
        _mm_store_pd(p, v);
    }
    // Both lanes rounded to f32, lane 0 first.
    void storeFloats(float* p) const noexcept
    {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_cvtpd_ps(v));
    }

    // lane 0 + lane 1.
    double sum() const noexcept
    {
        return _mm_cvtsd_f64(_mm_add_sd(v, _mm_unpackhi_pd(v, v)));
    }
    // (a lane 0, b lane 0) and (a lane 1, b lane 1).
    static Double2 lows(Double2 a, Double2 b) noexcept
    {
        return {_mm_unpacklo_pd(a.v, b.v)};
    }
    static Double2 highs(Double2 a, Double2 b) noexcept
    {
        return {_mm_unpackhi_pd(a.v, b.v)};
    }

    friend Double2 operator+(Double2 a, Double2 b) noexcept
    {
        return {_mm_add_pd(a.v, b.v)};
    }
    friend Double2 operator-(Double2 a, Double2 b) noexcept
    {
        return {_mm_sub_pd(a.v, b.v)};
    }
    friend Double2 operator*(Double2 a, Double2 b) noexcept
    {
        return {_mm_mul_pd(a.v, b.v)};
    }
#else
    std::array<double, 2> v;

    static Double2 broadcast(double x) noexcept
    {
        return {{x, x}};
    }
    static Double2 load(const double* p) noexcept
    {
        return {{p[0], p[1]}};
    }
    void store(double* p) const noexcept
    {
        p[0] = v[0];
        p[1] = v[1];
    }
    void storeFloats(float* p) const noexcept
    {
        p[0] = static_cast<float>(v[0]);
        p[1] = static_cast<float>(v[1]);
    }

    double sum() const noexcept
    {
        return v[0] + v[1];
    }
    static Double2 lows(Double2 a, Double2 b) noexcept
    {
        return {{a.v[0], b.v[0]}};
    }
    static Double2 highs(Double2 a, Double2 b) noexcept
    {
        return {{a.v[1], b.v[1]}};
    }

    friend Double2 operator+(Double2 a, Double2 b) noexcept
    {
        return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}};
    }
    friend Double2 operator-(Double2 a, Double2 b) noexcept
    {
        return {{a.v[0] - b.v[0], a.v[1] - b.v[1]}};
    }
    friend Double2 operator*(Double2 a, Double2 b) noexcept
    {
        return {{a.v[0] * b.v[0], a.v[1] * b.v[1]}};
    }
#endif
};

} // namespace Tolvek::Dsp
