/*
 * Checks the platform's offscreen rendering pixel by pixel: each test builds a small frame of
 * views, renders it and reads single pixels against the two colours defined below. RenderRig owns
 * the frame and renders it lazily on the first pixelAt, then keeps that surface. Every view and
 * the zoom must therefore be set before the first read, and later changes are not seen. Knob tests
 * find their probe points on the corona ring by trigonometry. Bitmap tests draw their pictures
 * with the platform's own offscreen context and PNG encoder, and the alpha tests expect half
 * brightness.
 */
#include "gui/lib/bitmap.h"
#include "gui/lib/controls/anim_knob.h"
#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/draw_context.h"
#include "gui/lib/frame.h"
#include "gui/lib/gradient_view.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Background of every RenderRig frame; its red channel of 0x20 stays below the red thresholds used
// to count ink in the label and gradient tests.
constexpr CColor kPaper{0x20, 0x20, 0x20, 0xff};
constexpr CColor kInk{0xff, 0xa5, 0x55, 0xff};
// Degrees to radians, for the knob angle setters.
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;

struct RenderRig
{
    // The default 200 x 200 puts the centre of a knob at 50..150 at (100, 100), which the knob
    // probes assume.
    explicit RenderRig(CCoord w = 200, CCoord h = 200)
        : frame(CRect(0, 0, w, h))
    {
        frame.setBackgroundColor(kPaper);
    }
    // Renders only on the first call and reuses that surface afterwards; coordinates are truncated
    // to whole pixels.
    CColor pixelAt(CCoord x, CCoord y)
    {
        if (!surface) surface = renderOffscreen(frame);
        return surface->getPixel(static_cast<int>(x), static_cast<int>(y));
    }

    CFrame frame;
    std::unique_ptr<IOffscreenSurface> surface;
};

// PNG bytes of a size x size checkerboard of one-pixel black and white squares.
std::vector<uint8_t> checkerPng(int size)
{
    auto surface = getPlatformFactory().createOffscreen(size, size, 1.);
    CDrawContext& context = surface->getDrawContext();
    context.setDrawAntialiased(false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            context.setFillColor((x + y) % 2 ? kWhiteCColor : kBlackCColor);
            context.drawRect(CRect(x, y, x + 1, y + 1), kDrawFilled);
        }
    return surface->encodePng();
}

// Box 10,20..30,50 at zoom 2 covers pixels 20..59 by 40..99, so 60 and 100 are the first pixels
// outside it; the 100 x 80 frame zoomed is 200 x 160, so (199, 159) is its last pixel.
TEST(OffscreenRender, FilledContainerCoversExactlyItsZoomedPixels)
{
    RenderRig rig(100, 80);
    auto* box = new CViewContainer(CRect(10, 20, 30, 50));
    box->setBackgroundColor(kInk);
    rig.frame.addView(box);
    rig.frame.setZoom(2.);
    EXPECT_EQ(rig.pixelAt(20, 40), kInk);
    EXPECT_EQ(rig.pixelAt(59, 99), kInk);
    EXPECT_EQ(rig.pixelAt(19, 40), kPaper);
    EXPECT_EQ(rig.pixelAt(60, 99), kPaper);
    EXPECT_EQ(rig.pixelAt(20, 100), kPaper);
    EXPECT_EQ(rig.pixelAt(199, 159), kPaper) << "the whole zoomed frame is painted";
}

TEST(OffscreenRender, KnobCoronaCoversTheSweepUpToTheValue)
{
    // A 100 x 100 knob, stroke 6 centred on radius 47 (inset 0): angles are
    // clockwise from three o'clock, the sweep 135..405 degrees.
    struct Case
    {
        const char* name;
        float value;
        int32_t extraStyle;
        float angleDeg;
        bool lit;
    };
    // The sweep ends at 405, which is 45 degrees, so 90 (bottom) lies in the gap between 45 and
    // 135. At 0.5 the arc ends at 135 + 135 = 270, lighting 180 but not 0. From the centre the arc
    // runs between 270 and the value: 0.75 gives 337.5, so 330 is lit and 200 is not; 0.25 gives
    // 202.5, so 225 lies between it and 270.
    const Case cases[] = {
        {"full_top", 1.f, 0, 270.f, true},
        {"full_gap_bottom", 1.f, 0, 90.f, false},
        {"half_left", 0.5f, 0, 180.f, true},
        {"half_right_unlit", 0.5f, 0, 0.f, false},
        {"from_centre_right", 0.75f, CKnob::kCoronaFromCenter, 330.f, true},
        {"from_centre_left_unlit", 0.75f, CKnob::kCoronaFromCenter, 200.f, false},
        {"from_centre_below_half", 0.25f, CKnob::kCoronaFromCenter, 225.f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderRig rig;
        auto* knob = new CKnob(CRect(50, 50, 150, 150));
        knob->setStartAngle(135.f * kDeg);
        knob->setRangeAngle(270.f * kDeg);
        knob->setHandleLineWidth(6.);
        knob->setCoronaColor(kInk);
        knob->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kSkipHandleDrawing | c.extraStyle);
        knob->setValue(c.value);
        rig.frame.addView(knob);
        // Radius 47 is half the 100 width less half the 6 stroke; y grows downward, so these
        // angles turn clockwise.
        const double a = c.angleDeg * std::numbers::pi / 180.;
        const CColor pixel = rig.pixelAt(100. + 47. * std::cos(a), 100. + 47. * std::sin(a));
        EXPECT_EQ(pixel, c.lit ? kInk : kPaper);
    }
}

TEST(OffscreenRender, KnobRepaintsEveryChangeOfValueOrStyleInTheDirtyArea)
{
    CFrame frame(CRect(0, 0, 200, 200));
    frame.setBackgroundColor(kPaper);
    auto* knob = new CKnob(CRect(50, 50, 150, 150));
    knob->setStartAngle(135.f * kDeg);
    knob->setRangeAngle(270.f * kDeg);
    knob->setHandleLineWidth(6.);
    knob->setCoronaColor(kInk);
    knob->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kSkipHandleDrawing);
    frame.addView(knob);
    // One surface is reused for every render, so each expectation holds only if the preceding
    // change makes the render repaint the probe pixel; a stale pixel would otherwise survive.
    auto surface = getPlatformFactory().createOffscreen(200, 200, 1.);
    auto top = [&]
    {
        frame.render(surface->getDrawContext());
        // (100, 53) is the top of the ring, at 100 - 47 and 270 degrees.
        return surface->getPixel(100, 53);
    };
    EXPECT_EQ(top(), kPaper);
    knob->setValue(1.f);
    EXPECT_EQ(top(), kInk);
    knob->setCoronaColor(kWhiteCColor);
    EXPECT_EQ(top(), kWhiteCColor);
    // 0.4 ends the arc at 135 + 108 = 243 degrees, short of the top at 270, so the pixel returns
    // to the background.
    knob->setValue(0.4f);
    EXPECT_EQ(top(), kPaper);
}

TEST(OffscreenRender, TextLabelPutsInkInsideItsAreaOnly)
{
    // Renders one label, then sorts every pixel with red above 0x80 by whether it falls in the
    // label rectangle; all 40,000 reads use the one cached render.
    auto inkPixels = [](const char* text)
    {
        RenderRig rig;
        auto* label = new CTextLabel(CRect(20, 20, 180, 44), text);
        label->setTransparency(true);
        label->setFontColor(kWhiteCColor);
        label->setFont(makeOwned<CFontDesc>("Arial", 14., kBoldFace));
        rig.frame.addView(label);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (rig.pixelAt(x, y).red > 0x80)
                    (CRect(20, 20, 180, 44).pointInside(CPoint(x, y)) ? inside : outside)++;
        return std::pair(inside, outside);
    };
    const auto [inside, outside] = inkPixels("CUTOFF");
    EXPECT_GT(inside, 60) << "six bold capitals at 14 units";
    EXPECT_EQ(outside, 0);
    // An empty string must put no ink anywhere in the label.
    EXPECT_EQ(inkPixels("").first, 0);
}

TEST(OffscreenRender, DoubleDensityBitmapDrawsAtItsViewSizeWithItsOwnPixels)
{
    // A 20-pixel checker decoded at scale 2 is 10 x 10 units; the 5..15 view at zoom 2 covers
    // pixels 10..29, one source pixel each.
    const auto png = checkerPng(20);
    const auto bitmap = CBitmap::fromPng(png.data(), png.size(), 2.);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->getSize(), CPoint(10, 10)) << "20 pixels at scale 2 are 10 units";

    RenderRig rig(40, 40);
    auto* view = new CView(CRect(5, 5, 15, 15));
    view->setBackground(bitmap);
    rig.frame.addView(view);
    rig.frame.setZoom(2.);
    // Every pixel of the 20 x 20 area is one bitmap pixel: neighbours alternate exactly.
    for (int x = 10; x < 30; ++x)
    {
        SCOPED_TRACE(x);
        // Pixel x maps to bitmap column x - 10, which has the same parity as x + 10; row 10 is
        // bitmap row 0, so the colour depends only on the column.
        const CColor expect = (x + 10) % 2 ? kWhiteCColor : kBlackCColor;
        EXPECT_EQ(rig.pixelAt(x, 10), expect);
    }
    // Pixel 30 is the first pixel right of the zoomed view.
    EXPECT_EQ(rig.pixelAt(30, 10), kPaper);

    // The same picture at single density is blurred when zoomed: no pure pixels.
    const auto coarsePng = checkerPng(10);
    RenderRig coarse(40, 40);
    auto* coarseView = new CView(CRect(5, 5, 15, 15));
    coarseView->setBackground(CBitmap::fromPng(coarsePng.data(), coarsePng.size()));
    coarse.frame.addView(coarseView);
    coarse.frame.setZoom(2.);
    int pure = 0;
    // The 10-pixel checker is stretched over 20 pixels; sampling 12..27 avoids the view edges, and
    // at least one of the 16 samples must be a blend.
    for (int x = 12; x < 28; ++x)
    {
        const CColor c = coarse.pixelAt(x, 15);
        pure += c == kWhiteCColor || c == kBlackCColor;
    }
    EXPECT_LT(pure, 16);
}

TEST(OffscreenRender, FilmStripShowsTheFrameOfTheValue)
{
    // Three 4 x 4 frames stacked: black, grey, white.
    auto strip = getPlatformFactory().createOffscreen(4, 12, 1.);
    const CColor frames[] = {kBlackCColor, CColor(0x80, 0x80, 0x80, 0xff), kWhiteCColor};
    for (int i = 0; i < 3; ++i)
    {
        strip->getDrawContext().setFillColor(frames[i]);
        // Frame i fills rows 4i to 4i + 3.
        strip->getDrawContext().drawRect(CRect(0, 4 * i, 4, 4 * i + 4), kDrawFilled);
    }
    const auto png = strip->encodePng();
    const auto bitmap = CBitmap::fromPng(png.data(), png.size());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        RenderRig rig(10, 10);
        auto* knob = new CAnimKnob(CRect(2, 2, 6, 6), nullptr, 1, bitmap);
        knob->setNumSubPixmaps(3);
        knob->autoComputeHeightOfOneImage(bitmap.get());
        // Values 0, 0.5 and 1 are expected to select frames 0, 1 and 2.
        knob->setValue(i / 2.f);
        rig.frame.addView(knob);
        EXPECT_EQ(rig.pixelAt(3, 3), frames[i]);
        // (6, 6) is the first pixel past the view's 2..6 rectangle, so a strip drawn beyond it
        // would show here.
        EXPECT_EQ(rig.pixelAt(6, 6), kPaper) << "only one frame shows";
    }
}

TEST(OffscreenRender, GradientViewRunsAlongItsAngleAndAlphaScalesIt)
{
    RenderRig rig(100, 100);
    auto* view = new CGradientView(CRect(0, 0, 100, 100));
    view->setRoundRectRadius(0.);
    view->setGradient(CGradient::create(0., 1., kBlackCColor, kWhiteCColor));
    // At 90 degrees the test expects the gradient to run from top (start colour) to bottom (end
    // colour).
    view->setGradientAngle(90.);
    rig.frame.addView(view);
    EXPECT_LT(rig.pixelAt(50, 2).red, 0x10);
    EXPECT_GT(rig.pixelAt(50, 97).red, 0xf0);
    EXPECT_NEAR(rig.pixelAt(2, 50).red, rig.pixelAt(97, 50).red, 2) << "no change across";

    RenderRig faded(100, 100);
    auto* plate = new CViewContainer(CRect(0, 0, 100, 100));
    plate->setBackgroundColor(kWhiteCColor);
    plate->setAlphaValue(0.5f);
    faded.frame.setBackgroundColor(kBlackCColor);
    faded.frame.addView(plate);
    // White at half alpha over black is expected to land near 0x80.
    EXPECT_NEAR(faded.pixelAt(50, 50).red, 0x80, 2);

    // A view's alpha applies once to its bitmap as well.
    auto white = getPlatformFactory().createOffscreen(4, 4, 1.);
    white->getDrawContext().setFillColor(kWhiteCColor);
    white->getDrawContext().drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    const auto png = white->encodePng();
    auto* picture = new CView(CRect(0, 0, 4, 4));
    picture->setBackground(CBitmap::fromPng(png.data(), png.size()));
    picture->setAlphaValue(0.5f);
    RenderRig dim(10, 10);
    dim.frame.setBackgroundColor(kBlackCColor);
    dim.frame.addView(picture);
    // Applying the half alpha twice would give 0.25 of white, near 0x40, which this tolerance
    // rejects.
    EXPECT_NEAR(dim.pixelAt(2, 2).red, 0x80, 2);
}

} // namespace
} // namespace Vantle::Test
