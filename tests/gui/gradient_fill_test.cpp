// Gradient fills over a grey paper, measured against what compositing the gradient's colour at
// each pixel centre gives: every backend must draw them alike, whatever its gradient brushes
// make of alpha.

#include "gui/lib/draw_context.h"
#include "gui/lib/gradient.h"
#include "gui/platform/platform_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Opaque dark grey painted over the whole surface before each fill. expectedChannel composites
// onto it, and pixels the fill leaves bare must equal it exactly.
constexpr CColor kPaper{0x20, 0x20, 0x20, 0xff};

struct Stop
{
    double position;
    CColor color;
};

// One fill scenario: a two-stop gradient, the plate it fills, and points whose pixels are checked
// against the composite (inside) or against bare paper (outside).
struct Case
{
    const char* name;
    Stop from, to;
    std::vector<CPoint> inside; // view units
    CPoint end{40, 0};          // the gradient's line runs from the origin to here
    CRect plate{0, 0, 40, 40};
    CCoord radius = 0.;
    // Applied to the draw context before the fill and also multiplied into the expected alpha.
    float globalAlpha = 1.f;
    std::vector<CPoint> outside = {}; // corners the rounding leaves bare
};

// A channel of the two-stop gradient at a pixel centre, laid over the paper.
double expectedChannel(const Case& c, const CPoint& centre, uint8_t CColor::*channel)
{
    const CPoint& line = c.end;
    // Projects the pixel centre onto the gradient line as a fraction of its length. With end (0,
    // 4) and centre (20, 1.5): t = 1.5·4 / 16 = 0.375.
    const double t = (centre.x * line.x + centre.y * line.y) / (line.x * line.x + line.y * line.y);
    // Maps t into the span between the stops; outside it the nearest stop's colour holds. In the
    // header case, t 0.375 gives u 0 and t 0.625 gives u 1. The two stop positions must differ.
    const double u = std::clamp((t - c.from.position) / (c.to.position - c.from.position), 0., 1.);
    // Interpolates the channel linearly between the stops' straight colour values.
    const double color = c.from.color.*channel + (c.to.color.*channel - c.from.color.*channel) * u;
    // Alpha is interpolated on its own and then scaled by the global alpha; it is never
    // premultiplied into the colour.
    const double alpha =
        (c.from.color.alpha + (c.to.color.alpha - c.from.color.alpha) * u) / 255. * c.globalAlpha;
    // Source-over onto the opaque paper. For the solid 0xb8 at alpha 0x2c: 184·44/255 + 32·211/255
    // ≈ 31.75 + 26.48 = 58.2.
    return color * alpha + kPaper.*channel * (1. - alpha);
}

TEST(GradientFill, CompositesLikeItsStopsOnEveryBackend)
{
    const Case cases[] = {
        {.name = "one_translucent_colour_is_a_solid_fill",
         .from = {0., {0xb8, 0xb8, 0xb8, 0x2c}},
         .to = {1., {0xb8, 0xb8, 0xb8, 0x2c}},
         .inside = {{20, 20}}},
        {.name = "stops_without_alpha_draw_nothing",
         .from = {0., {0xff, 0xff, 0xff, 0}},
         .to = {1., {0, 0, 0, 0}},
         .inside = {{20, 20}}},
        {.name = "colours_under_one_alpha",
         .from = {0., {0xff, 0, 0, 0x80}},
         .to = {1., {0, 0, 0xff, 0x80}},
         .inside = {{10, 20}, {30, 20}}},
        {.name = "opaque_colours_under_the_global_alpha",
         .from = {0., {0xff, 0, 0, 0xff}},
         .to = {1., {0, 0, 0xff, 0xff}},
         .inside = {{10, 20}, {30, 20}},
         .globalAlpha = 0.5f},
        {.name = "alpha_turning_within_a_pixel_as_under_the_header",
         .from = {0.49737, {0, 0, 0, 72}},
         .to = {0.51474, {0xff, 0xff, 0xff, 8}},
         .inside = {{20, 1.5}, {20, 2.5}},
         .end = {0, 4},
         .plate = {0, 0, 40, 4}},
        {.name = "alpha_fading_down",
         .from = {0., {0, 0, 0, 0}},
         .to = {1., {0, 0, 0, 0xff}},
         .inside = {{5, 10}, {35, 30}},
         .end = {0, 40}},
        {.name = "alpha_fading_across_a_rounded_plate",
         .from = {0., {0, 0, 0, 0}},
         .to = {1., {0, 0, 0, 0xff}},
         .inside = {{30, 20}, {39, 20}},
         .radius = 10.,
         .outside = {{39, 0}, {39, 39}}},
    };
    // At zoom 2 each unit covers two pixels, so the sampled pixel centres move and cases with a
    // turn inside a pixel are checked at a finer grid.
    for (const double zoom : {1., 2.})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (zoom == 1. ? " at 100 %" : " at 200 %"));
            auto surface = getPlatformFactory().createOffscreen(static_cast<int>(40 * zoom),
                                                                static_cast<int>(40 * zoom), zoom);
            CDrawContext& context = surface->getDrawContext();
            context.setFillColor(kPaper);
            // The paper is drawn before the global alpha is set, so it stays fully opaque under
            // every case.
            context.drawRect(CRect(0, 0, 40, 40), kDrawFilled);
            context.setGlobalAlpha(c.globalAlpha);
            const CGradient gradient(
                {{c.from.position, c.from.color}, {c.to.position, c.to.color}});
            // The gradient line always starts at the origin, so the projection in expectedChannel
            // needs only c.end.
            context.fillLinearGradient(c.plate, gradient, CPoint(0, 0), c.end, c.radius);
            auto pixelAt = [&](const CPoint& at) {
                // Truncates unit coordinates times zoom to a pixel index; at zoom 2, (10, 20)
                // reads pixel (20, 40).
                return surface->getPixel(static_cast<int>(at.x * zoom),
                                         static_cast<int>(at.y * zoom));
            };
            for (const CPoint& at : c.inside)
            {
                SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
                // The centre of the pixel that holds `at`, back in units. At zoom 2, (10, 20)
                // gives (10.25, 20.25), and that centre, not `at` itself, is what the backend
                // samples.
                const CPoint centre((std::floor(at.x * zoom) + 0.5) / zoom,
                                    (std::floor(at.y * zoom) + 0.5) / zoom);
                const CColor pixel = pixelAt(at);
                // Each colour channel may be off by 2 for rounding between backends; alpha is not
                // compared because the paper below makes every pixel opaque.
                EXPECT_NEAR(pixel.red, expectedChannel(c, centre, &CColor::red), 2.);
                EXPECT_NEAR(pixel.green, expectedChannel(c, centre, &CColor::green), 2.);
                EXPECT_NEAR(pixel.blue, expectedChannel(c, centre, &CColor::blue), 2.);
            }
            // Corners cut off by the rounding radius must keep the paper colour exactly, with no
            // tolerance.
            for (const CPoint& at : c.outside)
                EXPECT_EQ(pixelAt(at), kPaper) << at.x << ", " << at.y;
        }
}

} // namespace
} // namespace Vantle::Test
