/*
 * Compares the sample frame's render at zoom 1 and 2 with stored reference PNGs, masking out text,
 * and checks the comparison is sharp enough to notice real faults. Each run writes its render to
 * the working directory. On non-Windows systems an environment variable turns the run into
 * rewriting the reference and skipping. The run then requires the title to carry bright pixels and
 * requires both broken variants to differ well beyond the pass threshold.
 */
#include "image_difference.h"
#include "sample_frame.h"

#include "gui/platform/offscreen_render.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// The references are the Linux (cairo) renders of the sample frame, kept in the
// repository; VANTLE_UPDATE_GUI_REFERENCES=1 makes the Linux tests write them anew.
// Every system compares its render with them: outside the text the pictures agree
// but for antialiasing, which stays far below a missing or shifted view.
constexpr int kChannelTolerance = 48;
// Passing allows up to 1% of compared pixels off by more than the channel tolerance; broken
// variants must exceed twice this.
constexpr double kMaxDifferingFraction = 0.01;

// Any zoom other than 1 maps to the 200 file, so only zooms 1 and 2 are instantiated.
std::string referencePath(double zoom)
{
    return std::string(VANTLE_GUI_REFERENCE_DIR) +
           (zoom == 1. ? "/sample_frame_100.png" : "/sample_frame_200.png");
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A path that cannot be opened gives an empty vector; the decode result is checked by the
    // caller.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Scales each area to pixels and widens it with extend(2, 2) for antialiased edges; for example,
// the title's 10,8,130,32 becomes 20,16,260,64 at zoom 2 before widening.
std::vector<CRect> textMasks(const SampleFrame& sample, double zoom)
{
    std::vector<CRect> masks;
    for (CRect area : sample.textAreas)
        masks.push_back(
            CRect(area.left * zoom, area.top * zoom, area.right * zoom, area.bottom * zoom)
                .extend(2., 2.));
    return masks;
}

// Counts pixels with red above 0xc0 in the truncated area; the frame background's red is far below
// that.
int brightPixels(IOffscreenSurface& surface, const CRect& area)
{
    int count = 0;
    for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
        for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
            count += surface.getPixel(x, y).red > 0xc0;
    return count;
}

class SampleFrameRender : public ::testing::TestWithParam<double>
{
};

TEST_P(SampleFrameRender, MatchesTheReferenceOutsideTextAndCatchesMissingOrMovedViews)
{
    const double zoom = GetParam();
    const SampleFrame sample = makeSampleFrame(zoom);
    auto render = renderOffscreen(*sample.frame);
    const std::string suffix = zoom == 1. ? "100" : "200";
    render->writePng("sample_frame_render_" + suffix + ".png");
#if !defined(_WIN32)
    // Skips after writing, so a fresh reference is never compared against itself.
    if (std::getenv("VANTLE_UPDATE_GUI_REFERENCES"))
    {
        ASSERT_TRUE(render->writePng(referencePath(zoom)));
        GTEST_SKIP() << "wrote " << referencePath(zoom);
    }
#endif
    const auto reference = decodePng(readFile(referencePath(zoom)));
    ASSERT_TRUE(reference) << referencePath(zoom);
    const auto masks = textMasks(sample, zoom);

    const ImageDifference difference = compareImages(*render, *reference, masks, kChannelTolerance);
    std::cout << "differing outside text: " << difference.differingFraction * 100. << " % of "
              << difference.comparedPixels << " pixels\n";
    EXPECT_LT(difference.differingFraction, kMaxDifferingFraction)
        << "compared " << difference.comparedPixels << " pixels";

    // The title is written, whatever the font looks like.
    EXPECT_GT(brightPixels(*render, masks.front()), 40 * zoom * zoom);

    for (const auto variant : {SampleVariant::WithoutKnob, SampleVariant::EmblemMoved})
    {
        SCOPED_TRACE(static_cast<int>(variant));
        const SampleFrame broken = makeSampleFrame(zoom, variant);
        auto brokenRender = renderOffscreen(*broken.frame);
        const double brokenFraction =
            compareImages(*brokenRender, *reference, masks, kChannelTolerance).differingFraction;
        std::cout << "differing with a view missing or moved: " << brokenFraction * 100. << " %\n";
        // A missing knob or a 4-unit emblem shift must differ on more than 2% of compared pixels.
        EXPECT_GT(brokenFraction, 2. * kMaxDifferingFraction);
    }
}

INSTANTIATE_TEST_SUITE_P(Zoom, SampleFrameRender, ::testing::Values(1., 2.),
                         [](const auto& info) { return info.param == 1. ? "At100" : "At200"; });

} // namespace
} // namespace Vantle::Test
