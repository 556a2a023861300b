// The module's editor, loaded through the bundle's exports, in two kinds of Linux host on a
// private X server: a strict one that embeds and resizes as the VST3 SDK's example editor host
// does (the window must carry _XEMBED_INFO and is mapped by its flag; resizeView compares with
// getSize, resizes the host window, then calls onSize), and vantle-editor's own. The SCALING
// steps, made as the zoom menu makes them through the controller's parameter, must give the host
// window the whole editor at every zoom: the maker's name in its bottom right corner is drawn as
// the editor renders it offscreen at that zoom.

#include "editor/editor_resources.h"
#include "editor/ui_parameters.h"
#include "tests/editor/editor_controller_rig.h"
#include "tests/plugin/bundle_host.h"
#include "tests/support/xvfb_suite.h"

#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/xembed_socket.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

using namespace Steinberg;

namespace Vantle::Test
{
namespace
{

using EditorHost::HostPlugFrame;
using EditorHost::PixelBlock;
using Policy = HostPlugFrame::Policy;

// The label with the maker's name at the editor's bottom right, in view units.
constexpr int kMakerLeft = 812;
constexpr int kMakerTop = 556;
constexpr int kMakerWidth = 100;
constexpr int kMakerHeight = 44;

struct ZoomStep
{
    int percent;
    double normalized; // of the zoom parameter, as the menu sets it
    double zoom;
    int width, height;
};
constexpr ZoomStep k100{100, 0., 1., 960, 600};
constexpr ZoomStep k125{125, 0.25, 1.25, 1200, 750};
constexpr ZoomStep k150{150, 0.5, 1.5, 1440, 900};
constexpr ZoomStep k200{200, 1., 2., 1920, 1200};

int channelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return most;
}

// The share of pixels that differ by more than 40 levels in a channel.
double differingShare(const PixelBlock& a, const PixelBlock& b)
{
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1.;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (channelDistance(a.pixels[i], b.pixels[i]) > 40) ++differing;
    return double(differing) / double(a.pixels.size());
}

// The share of pixels that stand out from the label's background (its top left pixel): the
// letters.
double inkShare(const PixelBlock& block)
{
    size_t ink = 0;
    for (uint32_t pixel : block.pixels)
        if (channelDistance(pixel, block.pixels[0]) > 64) ++ink;
    return double(ink) / double(block.pixels.size());
}

// The maker's label as the editor draws it offscreen at that zoom, in this process.
const PixelBlock& renderedMakerLabel(double zoom)
{
    static std::map<double, PixelBlock> rendered;
    if (auto found = rendered.find(zoom); found != rendered.end()) return found->second;
    registerEditorResources();
    PixelBlock block;
    {
        EditorControllerRig rig;
        IPtr<IPlugView> view = owned(rig.controller->createView("editor"));
        auto* editor = static_cast<VSTGUI::VST3Editor*>(view.get());
        editor->setZoomFactor(zoom);
        EXPECT_TRUE(editor->open());
        const auto surface = VSTGUI::renderOffscreen(*editor->getFrame());
        block.width = int(kMakerWidth * zoom);
        block.height = int(kMakerHeight * zoom);
        for (int y = 0; y < block.height; ++y)
            for (int x = 0; x < block.width; ++x)
            {
                const VSTGUI::CColor c =
                    surface->getPixel(int(kMakerLeft * zoom) + x, int(kMakerTop * zoom) + y);
                block.pixels.push_back((uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue);
            }
        editor->close();
    }
    unregisterEditorResources();
    return rendered.emplace(zoom, std::move(block)).first->second;
}

class EditorInHosts : public XvfbSuite<BundleTest>
{
protected:
    void TearDown() override
    {
        if (view)
        {
            view->removed();
            view->setFrame(nullptr);
        }
        view = nullptr;
        controller.reset();
    }

    void startController()
    {
        controller = std::make_unique<BundleController>(*factory);
        ASSERT_EQ(controller->initialize(), kResultOk);
        view = owned(controller->edit->createView("editor"));
        ASSERT_TRUE(view);
    }

    // Opens the host window at the size the view answers and embeds the view in it: strictly,
    // through XEmbed, or as vantle-editor does.
    void openIn(Policy policy, bool strictEmbedding)
    {
        ViewRect size;
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        std::string error;
        host = EditorHost::HostWindow::create(size.getWidth(), size.getHeight(), error);
        ASSERT_TRUE(host) << error;
        std::unique_ptr<EditorHost::XEmbedSocket> socket;
        if (strictEmbedding) socket = std::make_unique<EditorHost::XEmbedSocket>(*host);
        plugFrame = owned(new HostPlugFrame(
            *runLoop, [this](int32 width, int32 height) { host->resize(width, height); }, policy));
        ASSERT_EQ(view->setFrame(plugFrame), kResultOk);
        ASSERT_EQ(view->attached(host->viewParent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
        ASSERT_EQ(host->children().size(), 1u);
        child = host->children()[0];
        if (socket)
        {
            ASSERT_TRUE(socket->embed(error)) << error;
            EXPECT_EQ(socket->client(), child);
            EXPECT_EQ(socket->clientInfo().version, 0u);
            EXPECT_EQ(socket->clientInfo().flags, VSTGUI::XEmbed::kMapped);
        }
        EXPECT_TRUE(host->isViewable(child));
    }

    // As the zoom menu does: the controller's parameter, which asks the editor to zoom.
    void choose(const ZoomStep& step)
    {
        ASSERT_EQ(controller->edit->setParamNormalized(kZoomFactorTag, step.normalized), kResultOk);
    }

    // The host window, the editor's window and the view's size are the step's, and the maker's
    // name shows as the editor draws it at that zoom. The screenshot goes to <name>_<percent>.png
    // in the working folder, to look at.
    void expectWholeEditorAt(const ZoomStep& step, const std::string& name)
    {
        SCOPED_TRACE(step.percent);
        const PixelBlock& expected = renderedMakerLabel(step.zoom);
        EXPECT_GT(inkShare(expected), 0.02) << "the offscreen label shows letters";
        auto label = [&]
        {
            return host->pixels(int(kMakerLeft * step.zoom), int(kMakerTop * step.zoom),
                                expected.width, expected.height);
        };
        // The editor's window is resized and painted from its own connection, on the host's
        // loop.
        runLoop->runUntil(
            [&]
            {
                const auto inner = host->size(child);
                const auto seen = label();
                return inner && inner->width == step.width && seen &&
                       differingShare(*seen, expected) < 0.01;
            },
            5000);
        const auto shown = host->size(host->id());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, step.width);
        EXPECT_EQ(shown->height, step.height);
        const auto inner = host->size(child);
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->width, step.width);
        EXPECT_EQ(inner->height, step.height);
        ViewRect size;
        view->getSize(&size);
        EXPECT_EQ(size.getWidth(), step.width);
        EXPECT_EQ(size.getHeight(), step.height);
        const auto seen = label();
        ASSERT_TRUE(seen);
        EXPECT_LT(differingShare(*seen, expected), 0.01);
        std::string error;
        EXPECT_TRUE(host->saveScreenshot(name + "_" + std::to_string(step.percent) + ".png", error))
            << error;
    }

    std::unique_ptr<BundleController> controller;
    IPtr<IPlugView> view;
    std::unique_ptr<EditorHost::HostWindow> host;
    IPtr<EditorHost::HostRunLoop> runLoop = owned(new EditorHost::HostRunLoop);
    IPtr<HostPlugFrame> plugFrame;
    uint32_t child = 0;
};

TEST_F(EditorInHosts, ScalingStepsResizeTheStrictHostsWindowToTheWholeEditor)
{
    startController();
    openIn(Policy::kCompareWithGetSize, true);
    expectWholeEditorAt(k100, "strict_host_opened");
    for (const ZoomStep* step : {&k150, &k200, &k100})
    {
        const size_t asked = plugFrame->resizeRequests().size();
        choose(*step);
        // One request, made while getSize still answered the size before.
        ASSERT_EQ(plugFrame->resizeRequests().size(), asked + 1) << step->percent;
        EXPECT_NE(plugFrame->sizesWhenAsked().back().getWidth(), step->width);
        expectWholeEditorAt(*step, "strict_host");
    }
    EXPECT_EQ(
        controller->valueText(kZoomFactorTag, controller->edit->getParamNormalized(kZoomFactorTag)),
        u"100%");
}

TEST_F(EditorInHosts, ScalingStepsResizeVantleEditorsWindowToTheWholeEditor)
{
    startController();
    openIn(Policy::kResizeThenOnSize, false);
    expectWholeEditorAt(k100, "lax_host_opened");
    for (const ZoomStep* step : {&k150, &k200, &k100})
    {
        choose(*step);
        expectWholeEditorAt(*step, "lax_host");
    }
}

TEST_F(EditorInHosts, AStoredZoomOpensAtItsSizeWithNoResizeAfterAttaching)
{
    writeFile(home.file("preferences.txt"), R"({"editor":{"zoomFactor":1.25}})");
    startController();
    ViewRect first;
    ASSERT_EQ(view->getSize(&first), kResultTrue);
    EXPECT_EQ(first.getWidth(), 1200);
    EXPECT_EQ(first.getHeight(), 750);
    openIn(Policy::kCompareWithGetSize, true);
    EXPECT_TRUE(plugFrame->resizeRequests().empty());
    expectWholeEditorAt(k125, "strict_host_stored");
}

TEST_F(EditorInHosts, AHostThatRefusesKeepsTheZoomInForceAndStoresNothing)
{
    startController();
    const std::string storedBefore = readFile(home.file("preferences.txt"));
    openIn(Policy::kRefuse, true);
    choose(k150);
    EXPECT_EQ(plugFrame->resizeRequests().size(), 1u);
    // SCALING shows the zoom in force again.
    EXPECT_EQ(controller->edit->getParamNormalized(kZoomFactorTag), 0.);
    expectWholeEditorAt(k100, "refusing_host_asked_150");
    EXPECT_EQ(readFile(home.file("preferences.txt")), storedBefore);

    // Once the host grants sizes again, the step is taken and stored.
    plugFrame->setPolicy(Policy::kCompareWithGetSize);
    choose(k200);
    expectWholeEditorAt(k200, "refusing_host_then_granting");
    EXPECT_EQ(readFile(home.file("preferences.txt")), R"({"editor":{"zoomFactor":2.0}})");
}

} // namespace
} // namespace Vantle::Test
