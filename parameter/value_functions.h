#pragma once

// Free helpers shared by every converter: rounding, clamping, value texts.

#include <cmath>
#include <optional>
#include <string>

namespace Tolvek::Parameter
{

// Upper bound first, then lower: with lo > hi the result is lo.
constexpr float clamp(float x, float lo, float hi) noexcept
{
    const float upper = x < hi ? x : hi;
    return upper > lo ? upper : lo;
}

constexpr float clamp01(float x) noexcept
{
    return clamp(x, 0.f, 1.f);
}

// Rounds half away from zero to N decimals in single precision
// (2.5 -> 3, -2.5 -> -3). Adding +0 turns a truncated -0 into 0, so a
// rounded zero never prints as "-0".
template <int N>
float roundToDecimals(float x) noexcept
{
    static_assert(N >= 0 && N <= 3, "converters show 0 to 3 decimals");
    constexpr float kFactor = N == 0 ? 1.f : N == 1 ? 10.f : N == 2 ? 100.f : 1000.f;
    const float shifted = x * kFactor + (x > 0.f ? 0.5f : -0.5f);
    return (std::trunc(shifted) + 0.f) * (1.f / kFactor);
}

// printf "%.*f" of x; no unit appended. [ui]
std::string formatValue(float x, int decimals);

// The number at the start of text, read like strtof (leading white space
// skipped, trailing text ignored: "12.5 Hz" gives 12.5). Empty when no number
// starts the text or it is not a finite float. [ui]
std::optional<float> parseValue(const std::string& text);

} // namespace Tolvek::Parameter
