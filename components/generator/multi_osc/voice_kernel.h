#pragma once

// One oscillator voice reading one octave of a band-limited wavetable and adding itself into
// a stereo pair of buffers, free-running or hard-synced to a second phase. The table has
// 2^IndexBits entries plus a repeat of entry 0, so entry index + 1 always exists.
//
// The index is the top IndexBits of the 23-bit phase and the interpolation fraction the bits
// below it, so a read costs no floor, no modulo and no branch. [audio] Everything here is
// noexcept, allocation-free and inline.
//
// On x86-64 the free-running loop takes four samples per step: the phase vector is one
// integer add, and the two neighbouring entries a read needs come in with one 8-byte load,
// which halves the loads against a plain gather (see the oscillator benchmark). Where the
// processor has AVX2 the wide loops take eight samples per step the same way. The plain
// loops stay as the reference and as the path for other targets; all produce identical
// samples.

#include "components/generator/multi_osc/fixed_phase.h"
#include "dsp/cpu_features.h"

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define VANTLE_MULTI_OSC_SSE2 1
#else
#define VANTLE_MULTI_OSC_SSE2 0
#endif

#if VANTLE_MULTI_OSC_SSE2 && TOLVEK_DSP_AVX2_PATH
#include <immintrin.h>
#define VANTLE_MULTI_OSC_AVX2 1
#else
#define VANTLE_MULTI_OSC_AVX2 0
#endif

namespace Tolvek::Components::Generator::MultiOsc
{

template <int IndexBits>
struct VoiceKernel
{
    static_assert(IndexBits == 12 || IndexBits == 13, "tables hold 4096 or 8192 entries");

    static constexpr int32_t kTableSize = 1 << IndexBits;
    static constexpr uint32_t kShift = kPhaseBits - IndexBits;
    static constexpr uint32_t kFracMask = (1u << kShift) - 1u;
    // The fraction bits are exact in a float: phase * N - index without rounding.
    static constexpr float kFracScale = 1.f / static_cast<float>(1u << kShift);

    // Interpolated sample of one octave table at a phase.
    static float read(const float* octave, uint32_t phase) noexcept
    {
        const uint32_t index = phase >> kShift;
        const float frac = static_cast<float>(static_cast<int32_t>(phase & kFracMask)) * kFracScale;
        const float a = octave[index];
        return a + frac * (octave[index + 1] - a);
    }

    // Reference loop: out0 += gainL * s, out1 += gainR * s for n samples. Returns the phase
    // after them.
    static uint32_t addPlain(const float* octave, uint32_t phase, uint32_t increment, float gainL,
                             float gainR, float* __restrict out0, float* __restrict out1,
                             int32_t n) noexcept
    {
        for (int32_t k = 0; k < n; ++k)
        {
            const float s = read(octave, phase);
            out0[k] += gainL * s;
            out1[k] += gainR * s;
            phase = (phase + increment) & kPhaseMask;
        }
        return phase;
    }

    // As addPlain, four samples per step where the target allows.
    static uint32_t add(const float* octave, uint32_t phase, uint32_t increment, float gainL,
                        float gainR, float* __restrict out0, float* __restrict out1,
                        int32_t n) noexcept
    {
        int32_t k = 0;
#if VANTLE_MULTI_OSC_SSE2
        if (n >= 4)
        {
            const __m128 vGainL = _mm_set1_ps(gainL);
            const __m128 vGainR = _mm_set1_ps(gainR);
            const uint32_t top = toTop(phase);
            const uint32_t topIncrement = toTop(increment);
            const __m128i step = _mm_set1_epi32(static_cast<int32_t>(4u * topIncrement));
            __m128i lanes = topLanes(top, topIncrement);
            uint32_t at = top;
            for (; k + 4 <= n; k += 4)
            {
                add4(octave, lanes, at, topIncrement, vGainL, vGainR, out0 + k, out1 + k);
                lanes = _mm_add_epi32(lanes, step);
                at += 4u * topIncrement;
            }
            phase = fromTop(at);
        }
#endif
        return addPlain(octave, phase, increment, gainL, gainR, out0 + k, out1 + k, n - k);
    }

    // One sample of a hard-synced voice: read, advance both phases, and when the sync phase
    // wrapped restart the audible phase at the same fraction of a sample, scaled by
    // ratio = audible increment / sync increment.
    static float syncedStep(const float* octave, uint32_t& phase, uint32_t increment,
                            uint32_t& syncPhase, uint32_t syncIncrement, float ratio) noexcept
    {
        const float s = read(octave, phase);
        phase = (phase + increment) & kPhaseMask;
        syncPhase += syncIncrement;
        if (syncPhase >= kPhaseOne)
        {
            syncPhase &= kPhaseMask;
            phase = restartPhase(syncPhase, ratio);
        }
        return s;
    }

    // Reference loop of a hard-synced voice over n samples.
    static void addSyncedPlain(const float* octave, uint32_t& phase, uint32_t increment,
                               uint32_t& syncPhase, uint32_t syncIncrement, float ratio,
                               float gainL, float gainR, float* __restrict out0,
                               float* __restrict out1, int32_t n) noexcept
    {
        uint32_t a = phase;
        uint32_t s = syncPhase;
        for (int32_t k = 0; k < n; ++k)
        {
            const float x = syncedStep(octave, a, increment, s, syncIncrement, ratio);
            out0[k] += gainL * x;
            out1[k] += gainR * x;
        }
        phase = a;
        syncPhase = s;
    }

    // As addSyncedPlain; four samples that hold no restart go through the free-running step,
    // the four that hold one (once per sync cycle) through the single-sample step.
    static void addSynced(const float* octave, uint32_t& phase, uint32_t increment,
                          uint32_t& syncPhase, uint32_t syncIncrement, float ratio, float gainL,
                          float gainR, float* __restrict out0, float* __restrict out1,
                          int32_t n) noexcept
    {
#if VANTLE_MULTI_OSC_SSE2
        const __m128 vGainL = _mm_set1_ps(gainL);
        const __m128 vGainR = _mm_set1_ps(gainR);
        const uint32_t topIncrement = toTop(increment);
        const __m128i step = _mm_set1_epi32(static_cast<int32_t>(4u * topIncrement));
        uint32_t a = phase;
        uint32_t s = syncPhase;
        uint32_t at = toTop(a);
        __m128i lanes = topLanes(at, topIncrement);
        int32_t k = 0;
        for (; k + 4 <= n; k += 4)
        {
            if (s + 4u * syncIncrement < kPhaseOne) [[likely]]
            {
                add4(octave, lanes, at, topIncrement, vGainL, vGainR, out0 + k, out1 + k);
                lanes = _mm_add_epi32(lanes, step);
                at += 4u * topIncrement;
                s += 4u * syncIncrement;
                continue;
            }
            a = fromTop(at);
            addSyncedPlain(octave, a, increment, s, syncIncrement, ratio, gainL, gainR, out0 + k,
                           out1 + k, 4);
            at = toTop(a);
            lanes = topLanes(at, topIncrement);
        }
        a = fromTop(at);
        addSyncedPlain(octave, a, increment, s, syncIncrement, ratio, gainL, gainR, out0 + k,
                       out1 + k, n - k);
        phase = a;
        syncPhase = s;
#else
        addSyncedPlain(octave, phase, increment, syncPhase, syncIncrement, ratio, gainL, gainR,
                       out0, out1, n);
#endif
    }

#if VANTLE_MULTI_OSC_AVX2
    // As add, eight samples per step. [audio] Only while Dsp::hasAvx2().
    TOLVEK_DSP_TARGET_AVX2 static uint32_t addWide(const float* octave, uint32_t phase,
                                                   uint32_t increment, float gainL, float gainR,
                                                   float* __restrict out0, float* __restrict out1,
                                                   int32_t n) noexcept
    {
        int32_t k = 0;
        if (n >= 8)
        {
            const __m256 vGainL = _mm256_set1_ps(gainL);
            const __m256 vGainR = _mm256_set1_ps(gainR);
            const uint32_t topIncrement = toTop(increment);
            const __m256i step = _mm256_set1_epi32(static_cast<int32_t>(8u * topIncrement));
            uint32_t at = toTop(phase);
            __m256i lanes = topLanes8(at, topIncrement);
            for (; k + 8 <= n; k += 8)
            {
                add8(octave, lanes, at, topIncrement, vGainL, vGainR, out0 + k, out1 + k);
                lanes = _mm256_add_epi32(lanes, step);
                at += 8u * topIncrement;
            }
            phase = fromTop(at);
        }
        return add(octave, phase, increment, gainL, gainR, out0 + k, out1 + k, n - k);
    }

    // As addSynced, eight samples per step. [audio] Only while Dsp::hasAvx2().
    TOLVEK_DSP_TARGET_AVX2 static void
    addSyncedWide(const float* octave, uint32_t& phase, uint32_t increment, uint32_t& syncPhase,
                  uint32_t syncIncrement, float ratio, float gainL, float gainR,
                  float* __restrict out0, float* __restrict out1, int32_t n) noexcept
    {
        const __m256 vGainL = _mm256_set1_ps(gainL);
        const __m256 vGainR = _mm256_set1_ps(gainR);
        const uint32_t topIncrement = toTop(increment);
        const __m256i step = _mm256_set1_epi32(static_cast<int32_t>(8u * topIncrement));
        uint32_t a = phase;
        uint32_t s = syncPhase;
        uint32_t at = toTop(a);
        __m256i lanes = topLanes8(at, topIncrement);
        int32_t k = 0;
        for (; k + 8 <= n; k += 8)
        {
            if (s + 8u * syncIncrement < kPhaseOne) [[likely]]
            {
                add8(octave, lanes, at, topIncrement, vGainL, vGainR, out0 + k, out1 + k);
                lanes = _mm256_add_epi32(lanes, step);
                at += 8u * topIncrement;
                s += 8u * syncIncrement;
                continue;
            }
            a = fromTop(at);
            addSyncedPlain(octave, a, increment, s, syncIncrement, ratio, gainL, gainR, out0 + k,
                           out1 + k, 8);
            at = toTop(a);
            lanes = topLanes8(at, topIncrement);
        }
        a = fromTop(at);
        addSynced(octave, a, increment, s, syncIncrement, ratio, gainL, gainR, out0 + k, out1 + k,
                  n - k);
        phase = a;
        syncPhase = s;
    }
#endif

    // The phases of a silent hard-synced voice after n samples, with the restarts it would
    // have made, without stepping through them: after the last wrap the sync phase has moved
    // on by whole increments, so their count is the new sync phase / its increment.
    static void advanceSynced(uint32_t& phase, uint32_t increment, uint32_t& syncPhase,
                              uint32_t syncIncrement, float ratio, int32_t n) noexcept
    {
        if (n <= 0) return;
        const uint64_t total =
            uint64_t{syncPhase} + uint64_t{syncIncrement} * static_cast<uint64_t>(n);
        if (total < kPhaseOne || syncIncrement == 0u)
        {
            syncPhase = static_cast<uint32_t>(total) & kPhaseMask;
            phase = advancePhase(phase, increment, static_cast<uint32_t>(n));
            return;
        }
        syncPhase = static_cast<uint32_t>(total & kPhaseMask);
        const uint32_t sinceRestart = syncPhase / syncIncrement;
        const uint32_t syncAtRestart = syncPhase - sinceRestart * syncIncrement;
        phase = advancePhase(restartPhase(syncAtRestart, ratio), increment, sinceRestart);
    }

    // Audible phase at a restart: the sync phase (less than one sync increment past the wrap)
    // scaled to the audible increment, so the restart keeps the sub-sample position.
    static uint32_t restartPhase(uint32_t syncPhase, float ratio) noexcept
    {
        return toFixedPhase(toFloatPhase(syncPhase) * ratio);
    }

private:
#if VANTLE_MULTI_OSC_SSE2
    static __m128i phaseLanes(uint32_t phase, uint32_t increment) noexcept
    {
        const __m128i lanes =
            _mm_setr_epi32(static_cast<int32_t>(phase), static_cast<int32_t>(phase + increment),
                           static_cast<int32_t>(phase + 2u * increment),
                           static_cast<int32_t>(phase + 3u * increment));
        return _mm_and_si128(lanes, _mm_set1_epi32(static_cast<int32_t>(kPhaseMask)));
    }

    // Entries index and index + 1 in the low half of a register.
    static __m128 loadPair(const float* p) noexcept
    {
        return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }

    // Inside the four-sample loops a phase sits in the top 23 bits of a 32-bit word, so it
    // wraps by itself and the table index is a single shift.
    static constexpr uint32_t kTopShift = 32u - kPhaseBits;
    static uint32_t toTop(uint32_t phase) noexcept
    {
        return phase << kTopShift;
    }
    static uint32_t fromTop(uint32_t top) noexcept
    {
        return top >> kTopShift;
    }
    static __m128i topLanes(uint32_t top, uint32_t increment) noexcept
    {
        return _mm_setr_epi32(static_cast<int32_t>(top), static_cast<int32_t>(top + increment),
                              static_cast<int32_t>(top + 2u * increment),
                              static_cast<int32_t>(top + 3u * increment));
    }

    // tops holds top, top + increment, ... (top-aligned phases); the indices come from the
    // scalar top on the integer units, which leaves the shuffle port to the interpolation.
    static void add4(const float* octave, __m128i tops, uint32_t top, uint32_t increment,
                     __m128 gainL, __m128 gainR, float* out0, float* out1) noexcept
    {
        constexpr uint32_t kIndexShift = 32u - static_cast<uint32_t>(IndexBits);
        // The fraction bits in place, scaled by 2^-(kShift + kTopShift): the same float as
        // kFracScale times the bits shifted down, since both steps are exact.
        const __m128i fracBits =
            _mm_and_si128(tops, _mm_set1_epi32(static_cast<int32_t>(kFracMask << kTopShift)));
        const __m128 frac =
            _mm_mul_ps(_mm_cvtepi32_ps(fracBits),
                       _mm_set1_ps(kFracScale / static_cast<float>(1u << kTopShift)));
        const __m128 p0 = loadPair(octave + (top >> kIndexShift));
        const __m128 p1 = loadPair(octave + ((top + increment) >> kIndexShift));
        const __m128 p2 = loadPair(octave + ((top + 2u * increment) >> kIndexShift));
        const __m128 p3 = loadPair(octave + ((top + 3u * increment) >> kIndexShift));
        const __m128 q01 = _mm_unpacklo_ps(p0, p1); // a0 a1 b0 b1
        const __m128 q23 = _mm_unpacklo_ps(p2, p3); // a2 a3 b2 b3
        const __m128 a = _mm_movelh_ps(q01, q23);
        const __m128 b = _mm_movehl_ps(q23, q01);
        const __m128 s = _mm_add_ps(a, _mm_mul_ps(frac, _mm_sub_ps(b, a)));
        _mm_storeu_ps(out0, _mm_add_ps(_mm_loadu_ps(out0), _mm_mul_ps(gainL, s)));
        _mm_storeu_ps(out1, _mm_add_ps(_mm_loadu_ps(out1), _mm_mul_ps(gainR, s)));
    }
#endif

#if VANTLE_MULTI_OSC_AVX2
    TOLVEK_DSP_TARGET_AVX2 static __m256i topLanes8(uint32_t top, uint32_t increment) noexcept
    {
        return _mm256_add_epi32(
            _mm256_set1_epi32(static_cast<int32_t>(top)),
            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int32_t>(increment)),
                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    }

    // Entries index and index + 1 of samples k and k + 4 in the low halves of the two lanes.
    TOLVEK_DSP_TARGET_AVX2 static __m256 loadPairs(const float* octave, uint32_t top,
                                                   uint32_t increment, uint32_t k) noexcept
    {
        constexpr uint32_t kIndexShift = 32u - static_cast<uint32_t>(IndexBits);
        const __m128 low = loadPair(octave + ((top + k * increment) >> kIndexShift));
        const __m128 high = loadPair(octave + ((top + (k + 4u) * increment) >> kIndexShift));
        return _mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1);
    }

    // add4 over eight samples: each 128-bit lane of the registers does what add4 does for
    // samples 0..3 and 4..7.
    TOLVEK_DSP_TARGET_AVX2 static void add8(const float* octave, __m256i tops, uint32_t top,
                                            uint32_t increment, __m256 gainL, __m256 gainR,
                                            float* out0, float* out1) noexcept
    {
        const __m256i fracBits =
            _mm256_and_si256(tops, _mm256_set1_epi32(static_cast<int32_t>(kFracMask << kTopShift)));
        const __m256 frac =
            _mm256_mul_ps(_mm256_cvtepi32_ps(fracBits),
                          _mm256_set1_ps(kFracScale / static_cast<float>(1u << kTopShift)));
        const __m256 p04 = loadPairs(octave, top, increment, 0);
        const __m256 p15 = loadPairs(octave, top, increment, 1);
        const __m256 p26 = loadPairs(octave, top, increment, 2);
        const __m256 p37 = loadPairs(octave, top, increment, 3);
        const __m256 q01 = _mm256_unpacklo_ps(p04, p15); // a0 a1 b0 b1 | a4 a5 b4 b5
        const __m256 q23 = _mm256_unpacklo_ps(p26, p37); // a2 a3 b2 b3 | a6 a7 b6 b7
        const __m256 a =
            _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(q01), _mm256_castps_pd(q23)));
        const __m256 b =
            _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(q01), _mm256_castps_pd(q23)));
        const __m256 s = _mm256_add_ps(a, _mm256_mul_ps(frac, _mm256_sub_ps(b, a)));
        _mm256_storeu_ps(out0, _mm256_add_ps(_mm256_loadu_ps(out0), _mm256_mul_ps(gainL, s)));
        _mm256_storeu_ps(out1, _mm256_add_ps(_mm256_loadu_ps(out1), _mm256_mul_ps(gainR, s)));
    }
#endif
};

} // namespace Tolvek::Components::Generator::MultiOsc
