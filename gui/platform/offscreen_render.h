#pragma once

#include "gui/platform/offscreen_surface.h"

#include <memory>

namespace VSTGUI
{

class CFrame;

// Renders the whole frame at its zoom into a new surface of the frame's pixel
// size, through the platform factory; needs no display.
std::unique_ptr<IOffscreenSurface> renderOffscreen(CFrame& frame);

} // namespace VSTGUI
