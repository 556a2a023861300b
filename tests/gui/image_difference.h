#pragma once

#include "gui/lib/rect.h"
#include "gui/platform/offscreen_surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantle::Test
{

struct ImageDifference
{
    // Pixels outside the masks with a channel further apart than the tolerance,
    // as a fraction of all pixels outside the masks; 1 when the sizes differ.
    double differingFraction = 1.;
    int comparedPixels = 0;
};

ImageDifference compareImages(VSTGUI::IOffscreenSurface& a, VSTGUI::IOffscreenSurface& b,
                              const std::vector<VSTGUI::CRect>& pixelMasks, int tolerance);

// The PNG drawn 1:1 into a new surface of its size through the platform; null when
// the bytes are no PNG.
std::unique_ptr<VSTGUI::IOffscreenSurface> decodePng(const std::vector<uint8_t>& png);

} // namespace Vantle::Test
