#include "parameter/noise_color.h"

namespace Tolvek::Parameter
{

std::string NoiseColor::toString(float plain) const
{
    const float n = toNormalized(plain);
    if (n == 0.f) return "Blue";
    if (n == 0.5f) return "White";
    if (n == 1.f) return "Pink";

    // Position inside the half the value falls in: 0 at its left colour.
    const float twice = 2.f * n;
    const float right = clamp01(twice >= 1.f ? twice - 1.f : twice);
    const float left = 1.f - right;
    const std::string shares = formatValue(left * 100.f, 0) + ":" + formatValue(right * 100.f, 0);
    return n >= 0.5f ? "WT " + shares + " PK" : "B " + shares + " WT";
}

} // namespace Tolvek::Parameter
