/*
 * Builds both all-pass branches from the coefficient lists for (order, steep), replacing the
 * default empty cascades.
 */
#include "dsp/filter/half_band_filter.h"

#include "dsp/filter/half_band_coefficients.h"

namespace Tolvek::Dsp::Filter
{

CHalfBandFilter::CHalfBandFilter(int32_t order, bool steep) noexcept
{
    const HalfBandCoefficients c = halfBandCoefficients(order, steep);
    branchA_ = CAllPassFilterCascade(c.branchA);
    branchB_ = CAllPassFilterCascade(c.branchB);
}

} // namespace Tolvek::Dsp::Filter
