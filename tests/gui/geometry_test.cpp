/*
 * Value-level checks for CColor text parsing, formatting and standard names, for CRect bounding,
 * union, hit tests and rounding, for CGraphicsTransform composition and inversion, and for
 * CGradient colour lookup.
 */
#include "gui/lib/color.h"
#include "gui/lib/gradient.h"
#include "gui/lib/graphics_transform.h"
#include "gui/lib/rect.h"

#include <gtest/gtest.h>

#include <optional>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

TEST(CColorParse, AcceptsOnlyHashWithSixOrEightHexDigits)
{
    struct Case
    {
        const char* text;
        std::optional<CColor> expected;
    };
    // Six hex digits imply alpha 0xff, and upper case is accepted. A missing hash, 3, 7 or 9
    // digits, non-hex characters and an empty string are all rejected.
    const Case cases[] = {
        {"#ffa555ff", CColor(0xff, 0xa5, 0x55, 0xff)},
        {"#48484880", CColor(0x48, 0x48, 0x48, 0x80)},
        {"#FFAA5580", CColor(0xff, 0xaa, 0x55, 0x80)},
        {"#362626", CColor(0x36, 0x26, 0x26, 0xff)},
        {"#ffffff00", CColor(0xff, 0xff, 0xff, 0x00)},
        {"ffa555ff", std::nullopt},
        {"#fff", std::nullopt},
        {"#ffa555f", std::nullopt},
        {"#ffa555fff", std::nullopt},
        {"#gga555ff", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CColor::fromString(c.text), c.expected);
    }
}

TEST(CColorParse, TextRoundTripsAndNamedColoursResolve)
{
    EXPECT_EQ(CColor(0x1f, 0x15, 0x15, 0xff).toString(), "#1f1515ff");
    // Standard colours are found only by their "~ " prefixed names. The bare name is not found.
    EXPECT_EQ(findStandardColor("~ WhiteCColor"), kWhiteCColor);
    EXPECT_EQ(findStandardColor("~ TransparentCColor")->alpha, 0);
    EXPECT_FALSE(findStandardColor("WhiteCColor"));
}

TEST(CRectOps, BoundAndUniteKeepEmptyRectanglesHarmless)
{
    CRect a(0, 0, 10, 10);
    // Bounding by a disjoint rectangle leaves an empty rectangle that still keeps left at or below
    // right and top at or below bottom.
    a.bound(CRect(20, 20, 30, 30));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_LE(a.left, a.right);
    EXPECT_LE(a.top, a.bottom);

    CRect u(5, 5, 10, 10);
    u.unite(CRect());
    EXPECT_EQ(u, CRect(5, 5, 10, 10)) << "an empty rectangle must not stretch to the origin";
    EXPECT_EQ(CRect().unite(u), u);
    EXPECT_EQ(CRect(0, 0, 4, 4).unite(CRect(6, 2, 8, 9)), CRect(0, 0, 8, 9));

    EXPECT_TRUE(CRect(0, 0, 10, 10).pointInside({0, 0}));
    EXPECT_FALSE(CRect(0, 0, 10, 10).pointInside({10, 5})) << "right edge lies outside";
    EXPECT_FALSE(CRect(0, 0, 10, 10).rectOverlap(CRect(10, 0, 20, 10)))
        << "touching is not overlap";
    // Left and top round down and right and bottom round up: 0.4 and 0.6 go to 0, and 9.2 and 9.9
    // go to 10.
    EXPECT_EQ(CRect(0.4, 0.6, 9.2, 9.9).makeIntegral(), CRect(0, 0, 10, 10));
}

TEST(CGraphicsTransformOps, ScaleThenTranslateComposesAndInverts)
{
    const CGraphicsTransform zoom = CGraphicsTransform().scale(2., 2.);
    const CGraphicsTransform offset = CGraphicsTransform().translate(10., 5.);
    const CGraphicsTransform both = zoom * offset; // offset first, then zoom
    // The offset is applied first, then the zoom: (1 + 10) * 2 = 22 and (1 + 5) * 2 = 12.
    EXPECT_EQ(both.transform(CPoint(1., 1.)), CPoint(22., 12.));
    EXPECT_EQ(both.inverse().transform(CPoint(22., 12.)), CPoint(1., 1.));
    // The corners map the same way: (0, 0) goes to (20, 10) and (10, 10) goes to (40, 30).
    EXPECT_EQ(both.transform(CRect(0, 0, 10, 10)), CRect(20, 10, 40, 30));
}

TEST(CGradientStops, InterpolatesBetweenNeighboursAndHoldsBeyondTheEnds)
{
    const auto g = CGradient::create(0.25, 0.75, CColor(0, 0, 0, 255), CColor(200, 100, 0, 255));
    EXPECT_EQ(g->colorAt(0.), CColor(0, 0, 0, 255));
    // Offset 0.5 lies midway between the stops at 0.25 and 0.75, giving half of (200, 100, 0).
    // Offsets 0 and 1 lie beyond the stops and keep the end colours.
    EXPECT_EQ(g->colorAt(0.5), CColor(100, 50, 0, 255));
    EXPECT_EQ(g->colorAt(1.), CColor(200, 100, 0, 255));
}

} // namespace
} // namespace Vantle::Test
