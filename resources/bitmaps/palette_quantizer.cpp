/*
 * Reduces an image to at most 256 palette colours and one palette index per pixel. First it counts
 * every distinct colour, with each fully transparent pixel folded into the same colour. If there
 * are 256 colours or fewer, the palette is exactly those colours in ascending packed-key order.
 * Otherwise colours are grouped into cells of a grid with 64 levels per channel, and the most
 * counted cells become entries, each the count-weighted mean of its members. The nearest entry is
 * then found once per distinct colour and looked up for every pixel, and map ordering plus a
 * stable sort make the result depend only on the pixels.
 */
#include "resources/bitmaps/palette_quantizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>

namespace Vantle::Bitmaps
{
namespace
{

// Red lands in the top byte and alpha in the bottom, so map order sorts by red first; for example
// r=1, g=2, b=3, a=4 gives 0x01020304. The shifts in choosePalette and quantize unpack it again.
uint32_t pack(const Rgba& c)
{
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}

// Invisible pixels all become one colour, so they share one entry.
Rgba canonical(Rgba c)
{
    return c.a == 0 ? Rgba{} : c;
}

// Drops the low two bits of each channel and packs the remaining six bits into a 24-bit key.
// Colours that differ only in those bits share a cell; for example, red values 8 to 11 all give 2.
uint32_t cellOf(const Rgba& c)
{
    return uint32_t(c.r >> 2) << 18 | uint32_t(c.g >> 2) << 12 | uint32_t(c.b >> 2) << 6 |
           uint32_t(c.a >> 2);
}

// Squared distance with the alpha difference counted twice. The largest value is 5 × 255² =
// 325125, well inside int.
int distance(const Rgba& x, const Rgba& y)
{
    const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + 2 * da * da;
}

std::vector<Rgba> choosePalette(const std::map<uint32_t, uint32_t>& colourCounts)
{
    std::vector<Rgba> palette;
    // Exact case: each distinct colour becomes an entry, so every colour later finds itself at
    // distance 0.
    if (colourCounts.size() <= 256)
    {
        for (const auto& [colour, count] : colourCounts)
            palette.push_back(Rgba{uint8_t(colour >> 24), uint8_t(colour >> 16),
                                   uint8_t(colour >> 8), uint8_t(colour)});
        return palette;
    }
    struct Cell
    {
        // Pixels in the cell, with the per-channel sums weighted by those counts; 64 bits keep the
        // sums from overflowing on large images.
        uint64_t count = 0;
        std::array<uint64_t, 4> sum{};
    };
    std::map<uint32_t, Cell> cells;
    for (const auto& [colour, count] : colourCounts)
    {
        const Rgba c{uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8),
                     uint8_t(colour)};
        // operator[] creates a zeroed cell the first time a key is seen.
        Cell& cell = cells[cellOf(c)];
        cell.count += count;
        cell.sum[0] += uint64_t(c.r) * count;
        cell.sum[1] += uint64_t(c.g) * count;
        cell.sum[2] += uint64_t(c.b) * count;
        cell.sum[3] += uint64_t(c.a) * count;
    }
    // Points into cells, which is not modified after this, so the pointers stay valid.
    std::vector<std::pair<uint32_t, const Cell*>> ranked;
    for (const auto& [key, cell] : cells)
        ranked.emplace_back(key, &cell);
    // Most counted first; stable_sort keeps cells with equal counts in ascending key order, so
    // ties resolve the same way every run.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& x, const auto& y)
                     { return x.second->count > y.second->count; });
    ranked.resize(256);
    for (const auto& entry : ranked)
    {
        const Cell* cell = entry.second;
        auto mean = [cell](int i)
        { return uint8_t((cell->sum[i] + cell->count / 2) / cell->count); };
        // A cell whose mean alpha rounds to 0 becomes the same shared transparent colour that
        // canonical gives the pixels.
        palette.push_back(canonical(Rgba{mean(0), mean(1), mean(2), mean(3)}));
    }
    return palette;
}

} // namespace

IndexedImage quantize(const Image& image)
{
    // Keys are packed canonical colours; the map's ascending order is what fixes the exact
    // palette's entry order.
    std::map<uint32_t, uint32_t> colourCounts;
    for (const Rgba& pixel : image.pixels)
        ++colourCounts[pack(canonical(pixel))];

    IndexedImage result;
    result.width = image.width;
    result.height = image.height;
    result.palette = choosePalette(colourCounts);

    // Palette size is at most 256, so every index fits in uint8_t.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (const auto& [colour, count] : colourCounts)
    {
        const Rgba c{uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8),
                     uint8_t(colour)};
        int best = std::numeric_limits<int>::max();
        uint8_t bestIndex = 0;
        for (size_t i = 0; i < result.palette.size(); ++i)
        {
            const int d = distance(c, result.palette[i]);
            // Strict less-than keeps the lowest index when two entries are equally near.
            if (d < best)
            {
                best = d;
                bestIndex = static_cast<uint8_t>(i);
            }
        }
        nearest[colour] = bestIndex;
    }
    result.indices.reserve(image.pixels.size());
    for (const Rgba& pixel : image.pixels)
        result.indices.push_back(nearest[pack(canonical(pixel))]);
    return result;
}

} // namespace Vantle::Bitmaps
