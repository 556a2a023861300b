#pragma once

// One multichannel sample: four f32 lanes, lane 0 left, lane 1 right, the rest spare.
// Aligned so a lane vector fits one SSE register.

#include <array>
#include <cstddef>

namespace Tolvek::Dsp::Filter
{

struct alignas(16) Lanes
{
    std::array<float, 4> v{};

    constexpr float& operator[](int lane) noexcept { return v[static_cast<std::size_t>(lane)]; }
    constexpr float operator[](int lane) const noexcept
    {
        return v[static_cast<std::size_t>(lane)];
    }
};

} // namespace Tolvek::Dsp::Filter
