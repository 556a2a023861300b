#pragma once

// The modulation connections every voice is built with. Each runs through a
// "FixSlot" component whose Depth is an ordinary, saved parameter, so a
// route's strength can still change after the graph is built.

#include <array>
#include <cstdint>

namespace Vantle
{

struct FixedRoute
{
    int32_t routeId;   // id of the "FixSlot" component that carries the route
    int32_t sourcePin; // (pin index << 16) | module id
    int32_t targetPin;
    float amount; // normalized Depth: 1.0 = +100 %, 0.5 = 0 %
};

// In the order they are applied.
const std::array<FixedRoute, 15>& fixedRoutes() noexcept;

} // namespace Vantle
