#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace tessel
{

// True when x and y differ by no more than float rounding noise: equal, within
// one machine epsilon absolutely, or at most 4 units in the last place apart.
// The smoother uses it to stop chasing a target it has already reached.
inline bool approxEqual(float x, float y) noexcept
{
    constexpr float kEpsilon = 1.1920929e-7f;
    constexpr std::int64_t kMaxUlps = 4;
    if (x == y) return true;
    if (std::fabs(x - y) <= kEpsilon) return true;
    // Widened so the distance between opposite signs cannot overflow.
    const std::int64_t ulps =
        std::int64_t{std::bit_cast<std::int32_t>(x)} - std::int64_t{std::bit_cast<std::int32_t>(y)};
    return (ulps < 0 ? -ulps : ulps) <= kMaxUlps;
}

} // namespace tessel
