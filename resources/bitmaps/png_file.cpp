/*
 * Writes PNG files through libpng. writeRows opens the file, creates the write structs, arms
 * libpng's setjmp error return and writes the header, the rows and the end. Each writePng overload
 * supplies a table of row pointers and a callback that fills the header and any palette chunks.
 * The RGBA overload points rows straight at the image's pixel memory, while the indexed overload
 * packs indices into its own buffer at the requested bit depth. The indexed overload also builds
 * PLTE, adding tRNS only when some entry is not opaque.
 */
#include "resources/bitmaps/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace Vantle::Bitmaps
{
namespace
{

// Closes the file on every return from writeRows, including the setjmp branch, since the
// unique_ptr lives in that same frame.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

// Runs `describe` (header and chunks) and writes `rows` under libpng's error
// handling; false and no complete file on any failure.
template <typename Describe>
bool writeRows(const std::string& path, std::vector<png_bytep>& rows, Describe describe)
{
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // With no custom error functions, libpng reports errors by jumping to png_jmpbuf, which the
    // setjmp below catches.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // The info struct is only made when png exists, so the single check on info covers both
    // creation failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Must be armed before any libpng call that can fail; an error in describe or in the writes
    // returns here to free both structs.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 9);
    // Runs before png_write_info because it fills the info fields that png_write_info emits.
    describe(png, info);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // fflush reports buffered write errors; the close afterwards is done by FileCloser.
    return std::fflush(file.get()) == 0;
}

} // namespace

bool writePng(const std::string& path, const Image& image)
{
    std::vector<png_bytep> rows(image.height);
    // libpng takes non-const rows; the pixel vector is read as width × 4 bytes per row.
    auto* bytes = reinterpret_cast<png_bytep>(const_cast<Rgba*>(image.pixels.data()));
    for (int y = 0; y < image.height; ++y)
        rows[y] = bytes + static_cast<size_t>(y) * image.width * 4;
    return writeRows(path, rows,
                     [&](png_structp png, png_infop info)
                     {
                         png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA,
                                      PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                                      PNG_FILTER_TYPE_DEFAULT);
                     });
}

bool writePng(const std::string& path, const IndexedImage& image, int bitDepth)
{
    // Refuses an empty palette or more entries than bitDepth can index; for example, depth 4
    // allows 16 entries.
    if (image.palette.empty() || image.palette.size() > (1u << bitDepth)) return false;
    // Pack the indices into rows of bitDepth bits each, high bits first.
    const size_t rowBytes = (static_cast<size_t>(image.width) * bitDepth + 7) / 8;
    // Zero filled because the loop below only ORs bits in.
    std::vector<png_byte> packed(rowBytes * image.height, 0);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
    {
        png_bytep row = packed.data() + y * rowBytes;
        rows[y] = row;
        for (int x = 0; x < image.width; ++x)
        {
            const size_t bit = static_cast<size_t>(x) * bitDepth;
            // At depth 2, x = 1 starts at bit 2, so the shift is 8 − 2 − 2 = 4; x = 3 gets shift 0
            // and fills the low bits.
            const int shift = 8 - bitDepth - static_cast<int>(bit % 8);
            row[bit / 8] |= static_cast<png_byte>(
                image.indices[static_cast<size_t>(y) * image.width + x] << shift);
        }
    }
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    bool translucent = false;
    // PLTE and tRNS arrays follow palette order, so each index names the same colour and alpha.
    for (const Rgba& entry : image.palette)
    {
        colours.push_back({entry.r, entry.g, entry.b});
        alphas.push_back(entry.a);
        translucent = translucent || entry.a != 255;
    }
    return writeRows(
        path, rows,
        [&](png_structp png, png_infop info)
        {
            png_set_IHDR(png, info, image.width, image.height, bitDepth, PNG_COLOR_TYPE_PALETTE,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            // colours and alphas live in this frame until writeRows returns, so they stay valid
            // while png_write_info reads them.
            png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
            if (translucent)
                png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        });
}

} // namespace Vantle::Bitmaps
