#pragma once

// Polyphase IIR half-band low-pass for 2:1 decimation: two all-pass cascades in z^-2, one
// delayed by a sample, averaged. One instance per channel; it runs continuously across
// blocks and is never reset.

#include "dsp/filter/all_pass_filter_cascade.h"

#include <cstdint>

namespace Tolvek::Dsp::Filter
{

class CHalfBandFilter
{
public:
    // [ui] Looks the coefficients up; the system builds (12, true).
    CHalfBandFilter(int32_t order, bool steep) noexcept;

    // [audio] One sample at the high rate in, one out.
    float process(float x) noexcept
    {
        const float out = 0.5f * (branchA_.process(x) + previousB_);
        previousB_ = branchB_.process(x);
        return out;
    }

    // [audio] 2:1 decimation: out[k] is the response to in[2k]; in[2k + 1] is run and its
    // output dropped. in holds 2 * numOut samples; out may be in itself.
    void decimate(const float* in, float* out, int32_t numOut) noexcept
    {
        CHalfBandFilter local = *this;
        for (int32_t k = 0; k < numOut; ++k)
        {
            const float even = in[2 * k];
            const float odd = in[2 * k + 1];
            const float y = local.process(even);
            local.process(odd);
            out[k] = y;
        }
        *this = local;
    }

    const CAllPassFilterCascade& branchA() const noexcept { return branchA_; }
    const CAllPassFilterCascade& branchB() const noexcept { return branchB_; }

private:
    CAllPassFilterCascade branchA_;
    CAllPassFilterCascade branchB_;
    float previousB_ = 0.f;
};

} // namespace Tolvek::Dsp::Filter
