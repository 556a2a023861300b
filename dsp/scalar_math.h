#pragma once

// Constants and tiny scalar helpers shared by every kernel.

namespace Tolvek::Dsp
{

// Single-precision pi and its fractions. float(4 * atan(1)) is exactly this value, so the
// constants are fixed at compile time instead of at start-up.
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 2.f * kPi;
inline constexpr float kHalfPi = 0.5f * kPi;
inline constexpr float kQuarterPi = 0.25f * kPi;

// Clamp that is defined for any bounds (std::clamp is not when hi < lo) and lets a NaN
// through, so callers decide what a NaN means.
constexpr float clamp(float x, float lo, float hi) noexcept
{
    return x < lo ? lo : (hi < x ? hi : x);
}

// A setter's change test: "less or greater", so a NaN never counts as a change.
constexpr bool differs(float a, float b) noexcept
{
    return a < b || a > b;
}

} // namespace Tolvek::Dsp
