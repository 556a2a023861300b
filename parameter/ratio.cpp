/*
 * Shows a balance as two percent shares; normalized 0.25 prints "75:25".
 */
#include "parameter/ratio.h"

namespace Tolvek::Parameter
{

std::string Ratio::toString(float plain) const
{
    const float share = clamp01(toNormalized(plain));
    return formatValue((1.f - share) * 100.f, 0) + ":" + formatValue(share * 100.f, 0);
}

} // namespace Tolvek::Parameter
