// The whole editor, rendered offscreen on each display page at 100 % and 200 %. Its panels,
// tab row and header separator are dark as designed, on every system. The Linux (cairo)
// renders are the look the others must match: the Linux build writes them, and the Windows
// build, whose tests run after it, compares its Direct2D renders with them outside the text.

#include "tests/editor/product_editor.h"
#include "tests/gui/image_difference.h"
#include "tests/gui/text_areas.h"

#include "editor/ui_parameters.h"

#include "gui/lib/controls/segment_button.h"
#include "gui/lib/controls/text_button.h"
#include "gui/lib/frame.h"
#include "gui/lib/gradient_view.h"
#include "gui/uidescription/iuidescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

#if defined(_WIN32)
// Antialiasing and glyph placement differ between systems (wine's Direct2D draws without
// antialiasing): measured 0.07 to 0.17 % of the pixels outside text. One unit panel covers 2
// to 7 % of them, and a wrongly drawn plate differs by far more than the tolerance.
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferingFraction = 0.01;
#endif
// Outside text, at most 11 % of a unit panel's pixels are bright on Linux (its knobs' coronas
// and orange plates), and none of the tabs' or the separator's; drawn with their gradients
// as if opaque, 45 % (the separator's lower half) to over 70 % are.
constexpr int kBrightLevel = 0x80;
constexpr double kMaxBrightFraction = 0.25;

struct Look
{
    int page;
    double zoom;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << renderName(look.page, look.zoom);
}

std::string linuxRenderPath(const Look& look)
{
    return std::string(VANTLE_EDITOR_RENDERS) + "/editor_" + renderName(look.page, look.zoom) +
           ".png";
}

CRect pixelArea(const CFrame& frame, const CView& view)
{
    CPoint origin = view.getViewSize().getTopLeft();
    view.localToFrame(origin);
    return frame.getTransform().transform(CRect(view.getViewSize()).moveTo(origin));
}

// The areas the design keeps dark, by name: the unit panels, the display tabs' row and the
// indicators under the tabs that are off, and the line under the header.
std::multimap<std::string, CRect> darkAreas(CFrame& frame, const IUIDescription& description)
{
    const CGradient* panel = description.getGradient("Unit Background");
    const CGradient* separator = description.getGradient("HeaderBodySeparator");
    const CGradient* clear = description.getGradient("Transparent");
    std::multimap<std::string, CRect> areas;
    forEachView(&frame,
                [&](CView* view)
                {
                    if (auto* tabs = dynamic_cast<CSegmentButton*>(view);
                        tabs && tabs->getTag() == static_cast<int32_t>(kDisplayTabTag))
                        areas.emplace("tab row", pixelArea(frame, *view));
                    const CGradient* gradient = nullptr;
                    if (auto* plate = dynamic_cast<CGradientView*>(view))
                        gradient = plate->getGradient().get();
                    else if (auto* indicator = dynamic_cast<CTextButton*>(view);
                             indicator && indicator->getValue() == 0.f)
                        gradient = indicator->getGradient().get();
                    if (gradient && gradient == panel)
                        areas.emplace("unit panel", pixelArea(frame, *view));
                    else if (gradient && gradient == separator)
                        areas.emplace("header separator", pixelArea(frame, *view));
                    else if (gradient && gradient == clear)
                        areas.emplace("tab indicator", pixelArea(frame, *view));
                });
    return areas;
}

// Of the area's pixels that are not masked, the fraction whose brightest channel is above
// kBrightLevel.
double brightFraction(const PixelImage& image, const CRect& area, const std::vector<bool>& masked)
{
    int bright = 0;
    int counted = 0;
    for (int y = std::max(0, static_cast<int>(area.top));
         y < std::min(image.height, static_cast<int>(area.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(area.left));
             x < std::min(image.width, static_cast<int>(area.right)); ++x)
        {
            if (masked[static_cast<size_t>(y) * image.width + x]) continue;
            const CColor& c = image.at(x, y);
            bright += std::max({c.red, c.green, c.blue}) > kBrightLevel;
            ++counted;
        }
    return counted > 0 ? static_cast<double>(bright) / counted : 1.;
}

class EditorLook : public ::testing::TestWithParam<Look>
{
};

TEST_P(EditorLook, ShowsItsPageDarkWhereDesignedAndAsTheLinuxRenderOutsideText)
{
    const Look look = GetParam();
    ProductEditor editor(look.zoom, look.page);
    ASSERT_NE(editor.frame(), nullptr) << "the editor did not open";
    EXPECT_EQ(editor.shownPage(), look.page);
    auto render = editor.render();
    std::vector<CRect> masks = textAreas(*editor.frame());
    for (CRect& mask : masks)
        mask.extend(2., 2.);
    const PixelImage image = pixelsOf(*render);
    const std::vector<bool> masked = maskedPixels(image.width, image.height, masks);

    const auto areas = darkAreas(*editor.frame(), *editor.description());
    EXPECT_GE(areas.count("unit panel"), 11u);
    EXPECT_EQ(areas.count("tab row"), 1u);
    EXPECT_EQ(areas.count("tab indicator"), 3u);
    EXPECT_EQ(areas.count("header separator"), 1u);
    for (const auto& [name, area] : areas)
        EXPECT_LT(brightFraction(image, area, masked), kMaxBrightFraction) << name;

#if defined(_WIN32)
    render->writePng("editor_" + renderName(look.page, look.zoom) + ".png");
    const std::string png = readFile(linuxRenderPath(look));
    const auto reference = decodePng(std::vector<uint8_t>(png.begin(), png.end()));
    ASSERT_TRUE(reference) << linuxRenderPath(look)
                           << ": the Linux build's editor tests write it (scripts/test-windows.sh "
                              "runs them first)";
    const ImageDifference difference =
        compareImages(image, pixelsOf(*reference), masks, kChannelTolerance);
    std::cout << "differing from the Linux render outside text: "
              << difference.differingFraction * 100. << " % of " << difference.comparedPixels
              << " pixels (" << image.width * image.height << " in all)\n";
    EXPECT_LT(difference.differingFraction, kMaxDifferingFraction);
#else
    ASSERT_TRUE(render->writePng(linuxRenderPath(look))) << linuxRenderPath(look);
#endif
}

std::vector<Look> allLooks()
{
    std::vector<Look> looks;
    for (double zoom : {1., 2.})
        for (int page = 0; page < static_cast<int>(kDisplayPages.size()); ++page)
            looks.push_back({page, zoom});
    return looks;
}

INSTANTIATE_TEST_SUITE_P(PageAndZoom, EditorLook, ::testing::ValuesIn(allLooks()),
                         [](const auto& info)
                         { return renderName(info.param.page, info.param.zoom); });

} // namespace
} // namespace Vantle::Test
