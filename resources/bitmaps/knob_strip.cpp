/*
 * Draws the knob film strip into one tall cairo surface. Each frame is clipped to its own band and
 * gets a shadow, a fluted body with a cap, and a pointer, all drawn in scale-1 units under a scale
 * transform. The flutes and the pointer turn through the frame's angle, while the gradients stay
 * fixed. The finished surface is read back as straight RGBA.
 */
#include "resources/bitmaps/artwork.h"

#include <cmath>

namespace Vantle::Bitmaps
{
namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kFlutes = 24;

// Geometry of one frame in scale-1 units. The knob sits 5 units above the
// frame's centre so that, with the bitmap placed 5 units lower than the arc
// knob around it, both share one centre; the shadow falls below.
constexpr double kCentreX = 24.0;
// kCentreX is half of the 48-unit frame, and kCentreY lies 5 units above the frame's centre.
constexpr double kCentreY = 19.0;
constexpr double kBodyRadius = 14.0;
constexpr double kCapRadius = 10.5;

// Traces a closed polygon of 288 points, 12 per flute, and i reaches kSteps so the last point
// meets the first. The radius is 14 on a ridge and dips 7 percent to 13.02 between ridges.
// Subtracting angle turns the ridges with the pointer.
void fluteOutline(cairo_t* cr, double angle)
{
    constexpr int kSteps = kFlutes * 12;
    for (int i = 0; i <= kSteps; ++i)
    {
        const double t = 2.0 * kPi * i / kSteps;
        const double r = kBodyRadius * (1.0 - 0.035 * (1.0 - std::cos(kFlutes * (t - angle))));
        const double x = kCentreX + r * std::cos(t);
        const double y = kCentreY + r * std::sin(t);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void drawShadow(cairo_t* cr)
{
    // save and restore keep the shift and squash from reaching the body.
    cairo_save(cr);
    cairo_translate(cr, kCentreX, kCentreY + 4.5);
    cairo_scale(cr, 1.0, 0.92);
    // Alpha 0.65 at radius 11 fades to 0 at 19.5. The lowest edge falls near 19 + 4.5 + 19.5 *
    // 0.92 = 41.4, inside the 48-unit frame.
    cairo_pattern_t* shadow =
        cairo_pattern_create_radial(0, 0, kBodyRadius - 3.0, 0, 0, kBodyRadius + 5.5);
    cairo_pattern_add_color_stop_rgba(shadow, 0.0, 0, 0, 0, 0.65);
    cairo_pattern_add_color_stop_rgba(shadow, 1.0, 0, 0, 0, 0.0);
    cairo_arc(cr, 0, 0, kBodyRadius + 5.5, 0, 2 * kPi);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    cairo_restore(cr);
}

void drawBody(cairo_t* cr, double angle)
{
    // The light comes from above and stays put while the knob turns.
    cairo_pattern_t* side =
        cairo_pattern_create_linear(0, kCentreY - kBodyRadius, 0, kCentreY + kBodyRadius);
    cairo_pattern_add_color_stop_rgb(side, 0.0, 0.40, 0.40, 0.40);
    cairo_pattern_add_color_stop_rgb(side, 1.0, 0.13, 0.13, 0.13);
    fluteOutline(cr, angle);
    cairo_set_source(cr, side);
    // fill_preserve keeps the fluted outline so the dark edge stroke follows it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(side);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.05, 0.9);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);

    cairo_pattern_t* cap =
        cairo_pattern_create_linear(0, kCentreY - kCapRadius, 0, kCentreY + kCapRadius);
    cairo_pattern_add_color_stop_rgb(cap, 0.0, 0.27, 0.27, 0.27);
    cairo_pattern_add_color_stop_rgb(cap, 1.0, 0.19, 0.19, 0.19);
    cairo_arc(cr, kCentreX, kCentreY, kCapRadius, 0, 2 * kPi);
    cairo_set_source(cr, cap);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cap);
    // The rim strokes the cap circle kept by fill_preserve, light above and dark below.
    cairo_pattern_t* rim =
        cairo_pattern_create_linear(0, kCentreY - kCapRadius, 0, kCentreY + kCapRadius);
    cairo_pattern_add_color_stop_rgba(rim, 0.0, 1, 1, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(rim, 1.0, 0, 0, 0, 0.35);
    cairo_set_source(cr, rim);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
}

void drawPointer(cairo_t* cr, double angle)
{
    // The pointer runs from 4 to 11.5 units out: past the cap's 10.5 and short of the shallowest
    // flute trough.
    const double dx = std::cos(angle), dy = std::sin(angle);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, kCentreX + dx * 4.0, kCentreY + dy * 4.0);
    cairo_line_to(cr, kCentreX + dx * (kBodyRadius - 2.5), kCentreY + dy * (kBodyRadius - 2.5));
    cairo_stroke(cr);
}

} // namespace

Image knobStrip(int scale)
{
    const int size = kKnobSize * scale;
    // At scale 2 the surface is 96 by 9696 pixels.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size * kKnobFrames);
    cairo_t* cr = cairo_create(surface);
    // Frame f points at 135 + 2.7 f degrees: frame 0 at 135, frame 50 at 270, frame 100 at 405.
    for (int frame = 0; frame < kKnobFrames; ++frame)
    {
        // Screen angles run clockwise from three o'clock: 135 degrees points
        // to half past seven, 270 straight up, 405 to half past four.
        const double angle = (135.0 + 270.0 * frame / (kKnobFrames - 1)) * kPi / 180.0;
        cairo_save(cr);
        // The translate comes before the scale, so the offset is in pixels. The clip keeps drawing
        // out of neighbouring frames, and restore drops the transform and clip for the next frame.
        cairo_translate(cr, 0, static_cast<double>(frame) * size);
        cairo_rectangle(cr, 0, 0, size, size);
        cairo_clip(cr);
        cairo_scale(cr, scale, scale);
        drawShadow(cr);
        drawBody(cr, angle);
        drawPointer(cr, angle);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // The pixels are copied out before the surface is destroyed.
    Image image = imageFromSurface(surface);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace Vantle::Bitmaps
