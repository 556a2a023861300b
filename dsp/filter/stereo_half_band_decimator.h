#pragma once

// 2:1 decimation of a stereo pair through a polyphase IIR half-band low-pass: two cascades of
// second-order all-pass sections in z^-2, H(z) = (a + z^-2) / (1 + a z^-2), one branch delayed
// by a sample, the two averaged. The output is bit for bit that of the plain filter run per
// channel on every input sample.
//
// Every section works in z^-2, so even and odd input samples never meet inside a branch. The
// kept output (the response to each even sample) needs branch A only at the even samples
// and branch B only at the odd ones, so each branch runs at the low rate on half the input,
// and the four streams (A left, A right, B left, B right) share one lane vector. The other
// half of each branch's work would only feed outputs that decimation drops.

#include "dsp/filter/half_band_coefficients.h"
#include "dsp/float4.h"
#include "dsp/filter/lanes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tolvek::Dsp::Filter
{

class StereoHalfBandDecimator
{
public:
    // Sections per branch of every half-band design.
    static constexpr std::size_t kSections = 6;

    // [ui] The coefficients of halfBandCoefficients(order, steep); all states zero.
    StereoHalfBandDecimator(int32_t order = 12, bool steep = true) noexcept
    {
        const HalfBandCoefficients c = halfBandCoefficients(order, steep);
        for (std::size_t s = 0; s < kSections && s < c.branchA.size() && s < c.branchB.size(); ++s)
        {
            Lanes& a = coefficients[s];
            a[kLeftA] = a[kRightA] = c.branchA[s];
            a[kLeftB] = a[kRightB] = c.branchB[s];
        }
    }

    // [audio] Every state back to zero, as a new decimator's; the coefficients stay.
    void reset() noexcept
    {
        inputHistory = {};
        outputHistory = {};
        previousB = {};
    }

    // [audio] outL[k], outR[k] are the responses to inL[2k], inR[2k]; the inputs hold 2 * numOut
    // samples each. An output may be its own input (in place).
    void decimate(const float* inL, const float* inR, float* outL, float* outR,
                  int32_t numOut) noexcept
    {
        // Locals, so stores to the outputs cannot force the state back through memory.
        std::array<Float4, kSections> a;
        std::array<Float4, kSections> x1;
        std::array<Float4, kSections> y1;
        for (std::size_t s = 0; s < kSections; ++s)
        {
            a[s] = Float4::load(coefficients[s]);
            x1[s] = Float4::load(inputHistory[s]);
            y1[s] = Float4::load(outputHistory[s]);
        }
        const Float4 flushOffset = Float4::broadcast(kFlush);
        float previousLeft = previousB[0];
        float previousRight = previousB[1];
        for (int32_t k = 0; k < numOut; ++k)
        {
            Float4 v = Float4::of(inL[2 * k], inR[2 * k], inL[2 * k + 1], inR[2 * k + 1]);
            for (std::size_t s = 0; s < kSections; ++s)
            {
                // The all-pass section's own flush: values below about 1e-25 become exactly
                // zero, so a decaying tail never turns denormal.
                const Float4 y = (((v - y1[s]) * a[s] + x1[s]) + flushOffset) - flushOffset;
                x1[s] = v;
                y1[s] = y;
                v = y;
            }
            Lanes out;
            v.store(out);
            outL[k] = 0.5f * (out[kLeftA] + previousLeft);
            outR[k] = 0.5f * (out[kRightA] + previousRight);
            previousLeft = out[kLeftB];
            previousRight = out[kRightB];
        }
        for (std::size_t s = 0; s < kSections; ++s)
        {
            x1[s].store(inputHistory[s]);
            y1[s].store(outputHistory[s]);
        }
        previousB = {previousLeft, previousRight};
    }

private:
    enum Lane
    {
        kLeftA = 0,
        kRightA = 1,
        kLeftB = 2,
        kRightB = 3,
    };

    static constexpr float kFlush = 1e-18f;

    // Per section, at the low rate where its z^-2 is a single step: coefficient, previous
    // input and previous output of each stream.
    std::array<Lanes, kSections> coefficients{};
    std::array<Lanes, kSections> inputHistory{};
    std::array<Lanes, kSections> outputHistory{};
    std::array<float, 2> previousB{};
};

} // namespace Tolvek::Dsp::Filter
