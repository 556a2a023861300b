#pragma once

// Reduces a straight-RGBA image to a palette of at most 256 colours with
// alpha, the same palette for the same pixels.

#include "resources/bitmaps/image.h"

namespace Vantle::Bitmaps
{

// Exact when the image has 256 colours or fewer; otherwise the most used
// cells of a coarse colour grid, each entry the mean of its cell, and every
// pixel mapped to its nearest entry.
IndexedImage quantize(const Image& image);

} // namespace Vantle::Bitmaps
