/*
 * Paints a frame into an offscreen surface at one pixel per view unit.
 */
#include "gui/platform/offscreen_render.h"

#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"

#include <cmath>

namespace VSTGUI
{

std::unique_ptr<IOffscreenSurface> renderOffscreen(CFrame& frame)
{
    // Rounding up makes a fractional size, such as 100.5, get a full last column of pixels.
    const int width = static_cast<int>(std::ceil(frame.getWidth()));
    const int height = static_cast<int>(std::ceil(frame.getHeight()));
    auto surface = getPlatformFactory().createOffscreen(width, height, 1.);
    frame.paint(surface->getDrawContext(), CRect(0., 0., width, height));
    return surface;
}

} // namespace VSTGUI
