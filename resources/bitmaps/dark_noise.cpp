/*
 * Fills the background as a two-colour palette image, picking each pixel's grey from a fixed-seed
 * xorshift sequence so every run gives the same bitmap.
 */
#include "resources/bitmaps/artwork.h"

#include <cstdint>

namespace Vantle::Bitmaps
{

IndexedImage darkNoise()
{
    IndexedImage image;
    image.width = kBackgroundWidth;
    image.height = kBackgroundHeight;
    image.palette = {Rgba{0x22, 0x22, 0x22, 0xFF}, Rgba{0x20, 0x20, 0x20, 0xFF}};
    // The size_t cast happens before the multiply: 1885 x 897 = 1,690,845 indices.
    image.indices.resize(static_cast<size_t>(image.width) * image.height);
    // A fixed-seed xorshift: the same grain in every build.
    uint32_t state = 0x2545F491u;
    for (uint8_t& index : image.indices)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top bit of the state selects palette entry 0 or 1.
        index = static_cast<uint8_t>(state >> 31);
    }
    return image;
}

} // namespace Vantle::Bitmaps
