// The editor's bitmaps as the module carries them: sizes and formats, the
// knob strip's sweep, and the same bytes from every run of the generator.

#include "tests/resources/description_file.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{

// Reads four bytes from `at` as one unsigned big-endian number, the byte order of PNG chunk
// lengths and IHDR fields. Each char goes through uint8_t first so a byte above 0x7F is not
// sign-extended into the upper bits. The caller must keep at + 3 inside `bytes`.
uint32_t bigEndian(std::string_view bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// The data of the first chunk of that type, or empty.
std::string_view pngChunk(std::string_view png, std::string_view type)
{
    // Starts after the 8-byte PNG signature. Each chunk holds a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, so the next chunk begins 12 + length bytes further on. The loop stops
    // once a length and a type no longer fit.
    for (size_t at = 8; at + 8 <= png.size();)
    {
        const uint32_t length = bigEndian(png, at);
        // substr clamps at the end of the string, so a truncated chunk comes back shorter than its
        // declared length, and the caller's size check catches it.
        if (png.substr(at + 4, 4) == type) return png.substr(at + 8, length);
        at += 12 + length;
    }
    return {};
}

// Destroys the decoded surface when the test scope ends, including when an ASSERT returns early.
struct Decoded
{
    cairo_surface_t* surface;
    ~Decoded() { cairo_surface_destroy(surface); }
};

// Cairo's PNG read callback. The closure is a string_view over the bytes not yet read. Each call
// copies `length` bytes out and drops them from the front; if fewer remain, it reports a read
// error instead of reading past the end.
cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length)
{
    auto* rest = static_cast<std::string_view*>(closure);
    if (rest->size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(rest->data(), length, data);
    rest->remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

// Screen angle (degrees clockwise from three o'clock) from the knob's centre
// to the middle of the light pointer in one frame of a strip.
double pointerAngle(cairo_surface_t* strip, int scale, int frame)
{
    // Frames are squares of 48 px per scale step, stacked vertically, so frame f starts at row f *
    // size. For example, scale 2, frame 10 covers rows 960 to 1055.
    const int size = 48 * scale;
    const unsigned char* data = cairo_image_surface_get_data(strip);
    const int stride = cairo_image_surface_get_stride(strip);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < size; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + (frame * size + y) * stride);
        for (int x = 0; x < size; ++x)
        {
            // Cairo image surfaces store native 32-bit ARGB words. A pixel counts as pointer when
            // it is fully opaque and its green byte is above 200, and the centroid of all such
            // pixels is taken.
            const uint32_t p = row[x];
            if ((p >> 24) == 0xFF && ((p >> 8) & 0xFF) > 200)
            {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    // With no matching pixel the result is NAN. The caller's error then stays NAN and fails the
    // EXPECT_LT.
    if (n == 0) return NAN;
    // The knob centre is at (24, 19) per scale step. Image y grows downward, so atan2 gives the
    // angle clockwise from three o'clock, and negative results are wrapped into 0..360. For
    // example, a centroid straight above the centre gives -90, which becomes 270.
    const double angle =
        std::atan2(sy / n - 19.0 * scale, sx / n - 24.0 * scale) * 180.0 / 3.14159265358979;
    return angle < 0 ? angle + 360.0 : angle;
}

} // namespace

TEST(EditorBitmaps, SizesAndFormatsAsDeclared)
{
    struct Case
    {
        const char* name;
        uint32_t width, height;
        int bitDepth, colourType; // 3 palette, 6 RGBA
    };
    const Case cases[] = {
        {"dark_noise.png", 1885, 897, 1, 3}, {"knob_hw.png", 48, 4848, 8, 3},
        {"knob_hw_2x.png", 96, 9696, 8, 3},  {"logo.png", 202, 16, 8, 6},
        {"logo_2x.png", 404, 32, 8, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string_view png = Vantle::Test::embeddedResource(c.name);
        // The IHDR chunk ends at byte 33 (8 signature + 4 length + 4 type + 13 data + 4 CRC), so a
        // shorter file cannot hold the header.
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
        const std::string_view header = pngChunk(png, "IHDR");
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(bigEndian(header, 0), c.width);
        EXPECT_EQ(bigEndian(header, 4), c.height);
        EXPECT_EQ(header[8], c.bitDepth);
        EXPECT_EQ(header[9], c.colourType);
    }
    // The background's two near-black greys, and a knob strip with transparency.
    EXPECT_EQ(pngChunk(Vantle::Test::embeddedResource("dark_noise.png"), "PLTE"),
              std::string_view("\x22\x22\x22\x20\x20\x20", 6));
    // A tRNS chunk in a palette image carries the per-entry alpha.
    EXPECT_FALSE(pngChunk(Vantle::Test::embeddedResource("knob_hw.png"), "tRNS").empty());
}

TEST(EditorBitmaps, KnobPointerSweepsFromSevenThroughTwelveToFive)
{
    for (const auto& [name, scale] : {std::pair{"knob_hw.png", 1}, std::pair{"knob_hw_2x.png", 2}})
    {
        std::string_view rest = Vantle::Test::embeddedResource(name);
        const Decoded strip{cairo_image_surface_create_from_png_stream(readFrom, &rest)};
        ASSERT_EQ(cairo_surface_status(strip.surface), CAIRO_STATUS_SUCCESS) << name;
        for (int frame : {0, 10, 25, 50, 75, 90, 100})
        {
            SCOPED_TRACE(std::string(name) + " frame " + std::to_string(frame));
            // The sweep starts at 135° (seven o'clock) and gains 2.7° per frame, 270° over frames
            // 0..100. Frame 50 gives 270 (twelve o'clock), and frame 100 gives 405 mod 360 = 45
            // (five o'clock). The strip heights 4848 and 9696 are 101 frames each.
            const double expected = std::fmod(135.0 + 2.7 * frame, 360.0);
            double error = std::fabs(pointerAngle(strip.surface, scale, frame) - expected);
            // Uses the shorter way round the circle, so 359 against 1 counts as 2°.
            error = std::min(error, 360.0 - error);
            EXPECT_LT(error, 4.0);
        }
    }
}

TEST(EditorBitmaps, GeneratorWritesTheSameBytesEveryRun)
{
    // The process id in the folder name keeps concurrent runs from writing into the same folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantle-bitmaps-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Both the generator path and the folder are quoted for the shell, so spaces in either
    // survive.
    const std::string command =
        std::string("\"") + VANTLE_BITMAPS_PROGRAM + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name :
         {"dark_noise.png", "knob_hw.png", "knob_hw_2x.png", "logo.png", "logo_2x.png"})
    {
        std::ifstream file(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        // Compares byte for byte with the embedded copy. A file the generator did not write reads
        // as empty and fails.
        EXPECT_TRUE(bytes == Vantle::Test::embeddedResource(name)) << name;
    }
    std::filesystem::remove_all(folder);
}
