#pragma once

#include "gui/lib/rect.h"

#include <vector>

namespace VSTGUI
{
class CFrame;
}

namespace Vantle::Test
{

// Where a paint of the whole frame writes text, in the frame's pixels: each string's line box
// (the rectangle it is drawn in, as wide as this platform sets the string, placed by its
// alignment), within the clip it is drawn under. Glyphs differ between platforms; the rest of
// a render should not.
std::vector<VSTGUI::CRect> textAreas(VSTGUI::CFrame& frame);

} // namespace Vantle::Test
