#pragma once

// The editor's zoom steps, as the zoom menu lists them. Built at start-up,
// read-only afterwards, shared by every instance.

#include <array>
#include <string_view>

namespace Vantle
{

struct ZoomFactorEntry
{
    std::string_view label;
    float factor;
};

inline constexpr std::array<ZoomFactorEntry, 5> zoomFactors = {{
    {"100%", 1.0f},
    {"125%", 1.25f},
    {"150%", 1.5f},
    {"175%", 1.75f},
    {"200%", 2.0f},
}};

// The label of the first step whose factor equals `factor` exactly; "100%"
// for any other number, so a hand-edited or stale preference opens unzoomed.
std::string_view getZoomFactorLabel(double factor) noexcept;

} // namespace Vantle
