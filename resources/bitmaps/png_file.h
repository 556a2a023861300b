#pragma once

// PNG files written with fixed settings and no time stamp, so the same
// pixels always give the same bytes.

#include "resources/bitmaps/image.h"

#include <string>

namespace Vantle::Bitmaps
{

// Colour type RGBA, 8 bits per channel.
bool writePng(const std::string& path, const Image& image);

// Colour type palette, with a transparency chunk when any entry is not
// opaque; bitDepth 1, 2, 4 or 8 must hold every index.
bool writePng(const std::string& path, const IndexedImage& image, int bitDepth);

} // namespace Vantle::Bitmaps
