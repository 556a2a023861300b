#pragma once

// Reference for the engine's StereoHalfBandDecimator: the plain polyphase IIR half-band
// low-pass for 2:1 decimation, two all-pass cascades in z^-2, one delayed by a sample,
// averaged, one instance per channel. The decimator must give the same output as one f32
// CHalfBandFilter per channel; the double version checks the design itself.

#include "dsp/filter/half_band_coefficients.h"
#include "tests/support/dsp/all_pass_filter_cascade.h"

#include <cstdint>

namespace Vantle::Test
{

template <typename Sample>
class BasicHalfBandFilter
{
public:
    // Looks the coefficients up; the system builds (12, true).
    BasicHalfBandFilter(int32_t order, bool steep) noexcept
    {
        const Tolvek::Dsp::Filter::HalfBandCoefficients c =
            Tolvek::Dsp::Filter::halfBandCoefficients(order, steep);
        allPassA = BasicAllPassFilterCascade<Sample>(c.branchA);
        allPassB = BasicAllPassFilterCascade<Sample>(c.branchB);
    }

    // [audio] One sample at the high rate in, one out.
    Sample process(Sample x) noexcept
    {
        const Sample out = static_cast<Sample>(0.5) * (allPassA.process(x) + previousB);
        previousB = allPassB.process(x);
        return out;
    }

    // [audio] 2:1 decimation: out[k] is the response to in[2k]; in[2k + 1] is run and its
    // output dropped. in holds 2 * numOut samples; out may be in itself. Same result and
    // state as process(in[2k]), process(in[2k + 1]), with the two samples' steps overlapped.
    void decimate(const Sample* in, Sample* out, int32_t numOut) noexcept
    {
        BasicHalfBandFilter local = *this;
        for (int32_t k = 0; k < numOut; ++k)
        {
            Sample evenA = in[2 * k];
            Sample oddA = in[2 * k + 1];
            Sample evenB = evenA;
            Sample oddB = oddA;
            local.allPassA.processPair(evenA, oddA);
            local.allPassB.processPair(evenB, oddB);
            out[k] = static_cast<Sample>(0.5) * (evenA + local.previousB);
            local.previousB = oddB;
        }
        *this = local;
    }

    const BasicAllPassFilterCascade<Sample>& branchA() const noexcept { return allPassA; }
    const BasicAllPassFilterCascade<Sample>& branchB() const noexcept { return allPassB; }

private:
    BasicAllPassFilterCascade<Sample> allPassA;
    BasicAllPassFilterCascade<Sample> allPassB;
    Sample previousB = 0;
};

using CHalfBandFilter = BasicHalfBandFilter<float>;

} // namespace Vantle::Test
