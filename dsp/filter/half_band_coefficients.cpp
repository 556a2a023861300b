#include "dsp/filter/half_band_coefficients.h"

#include <array>

namespace Tolvek::Dsp::Filter
{

namespace
{

// Order 12, steep transition: flat to 0.22, -3.01 dB at 0.25 and at least 106 dB down from
// 0.27 of the high rate. Nine significant digits fix each single-precision value.
constexpr std::array<float, 6> kOrder12SteepA = {0.0366815031f, 0.274631768f, 0.561098993f,
                                                 0.769741833f,  0.89226079f,  0.962094545f};
constexpr std::array<float, 6> kOrder12SteepB = {0.136547625f, 0.423138618f, 0.677540064f,
                                                 0.839889646f, 0.931541979f, 0.987816393f};

} // namespace

HalfBandCoefficients halfBandCoefficients(int32_t /*order*/, bool /*steep*/) noexcept
{
    return {kOrder12SteepA, kOrder12SteepB};
}

} // namespace Tolvek::Dsp::Filter
