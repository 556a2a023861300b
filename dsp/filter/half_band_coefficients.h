#pragma once

// All-pass coefficients of the polyphase half-band designs, per branch.

#include <cstdint>
#include <span>

namespace Tolvek::Dsp::Filter
{

struct HalfBandCoefficients
{
    std::span<const float> branchA;
    std::span<const float> branchB;
};

// The coefficient lists for (order, steep). Only order 12, steep exists; every other pair
// gets that one too, so a filter is always a working half-band.
HalfBandCoefficients halfBandCoefficients(int32_t order, bool steep) noexcept;

} // namespace Tolvek::Dsp::Filter
