/*
 * Draws the word mark with cairo as six stroked letters on an ARGB32 surface scale times the
 * word-mark size, then converts it with imageFromSurface. cairo_scale lets all geometry be written
 * in unscaled units, so every scale draws the same shapes. Letters run left to right with equal
 * gaps. Stroke centres are inset by half the line width from the left, right, top and bottom.
 */
#include "resources/bitmaps/artwork.h"

#include <array>
#include <vector>

namespace Vantle::Bitmaps
{
namespace
{

// A letter as strokes; each stroke a polyline in a unit box (0,0 top left,
// 1,1 bottom right). Drawn from lines, not a font, so no installed font
// changes the result.
struct Point
{
    double x, y;
};
using Stroke = std::vector<Point>;
using Letter = std::vector<Stroke>;

// A function-local static, built once on the first call.
const std::array<Letter, 6>& letters()
{
    static const std::array<Letter, 6> kLetters = {
        Letter{{{0, 0}, {0.5, 1}, {1, 0}}},                                // V
        Letter{{{0, 1}, {0.5, 0}, {1, 1}}, {{0.25, 0.62}, {0.75, 0.62}}},  // A
        Letter{{{0, 1}, {0, 0}, {1, 1}, {1, 0}}},                          // N
        Letter{{{0, 0}, {1, 0}}, {{0.5, 0}, {0.5, 1}}},                    // T
        Letter{{{0, 0}, {0, 1}, {1, 1}}},                                  // L
        Letter{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5}, {0.78, 0.5}}}, // E
    };
    return kLetters;
}

} // namespace

Image wordMark(int scale)
{
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, kWordMarkWidth * scale, kWordMarkHeight * scale);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);

    constexpr double kLine = 2.2;
    constexpr double kLetterWidth = 22.0;
    constexpr double kTop = kLine / 2, kBottom = kWordMarkHeight - kLine / 2;
    // The width left after one line width and six letters is split evenly into the five spaces
    // between letters.
    const double gap = (kWordMarkWidth - kLine - 6 * kLetterWidth) / 5.0;

    cairo_set_line_width(cr, kLine);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Joins sharper than about 60 degrees are bevelled instead of drawn to a point.
    cairo_set_miter_limit(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    // Opaque light grey, the same value in every channel.
    cairo_set_source_rgb(cr, 0xd8 / 255.0, 0xd8 / 255.0, 0xd8 / 255.0);
    double left = kLine / 2;
    for (const Letter& letter : letters())
    {
        for (const Stroke& stroke : letter)
        {
            for (size_t i = 0; i < stroke.size(); ++i)
            {
                const double x = left + stroke[i].x * kLetterWidth;
                const double y = kTop + stroke[i].y * (kBottom - kTop);
                // Each stroke's first point starts a new subpath, so separate strokes of a letter
                // are not joined.
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
        }
        // Strokes every subpath of the letter at once and clears the path for the next letter.
        cairo_stroke(cr);
        left += kLetterWidth + gap;
    }
    cairo_destroy(cr);
    Image image = imageFromSurface(surface);
    // The surface is released only after imageFromSurface has read it.
    cairo_surface_destroy(surface);
    return image;
}

} // namespace Vantle::Bitmaps
