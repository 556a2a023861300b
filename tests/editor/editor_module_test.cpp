// The editor as a host gets it: the built module loaded and entered, its
// factory's controller asked for the view, the view put into a host window
// on a private X server and taken out again, several times over.

#include "tests/plugin/bundle_host.h"
#include "tests/support/xvfb_suite.h"

#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Steinberg;

namespace Vantle::Test
{
namespace
{

class EditorInTheModule : public XvfbSuite<BundleTest>
{
protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        host = EditorHost::HostWindow::create(400, 300, error);
        ASSERT_TRUE(host) << error;
    }

    std::unique_ptr<EditorHost::HostWindow> host;
};

TEST_F(EditorInTheModule, OpensInAHostWindowAndClosesAgainRepeatedly)
{
    BundleController controller(*factory);
    ASSERT_EQ(controller.initialize(), kResultOk);
    IPtr<EditorHost::HostRunLoop> runLoop = owned(new EditorHost::HostRunLoop);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        IPtr<IPlugView> view = owned(controller.edit->createView("editor"));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
        ViewRect size;
        ASSERT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.getWidth(), 960);
        EXPECT_EQ(size.getHeight(), 600);

        IPtr<EditorHost::HostPlugFrame> plugFrame = owned(new EditorHost::HostPlugFrame(
            *runLoop, [this](int32 width, int32 height) { host->resize(width, height); }));
        ASSERT_EQ(view->setFrame(plugFrame), kResultOk);
        ASSERT_EQ(view->attached(host->viewParent(), kPlatformTypeX11EmbedWindowID), kResultTrue);
        runLoop->runFor(30);
        ASSERT_EQ(host->children().size(), 1u);
        const auto shown = host->size(host->children()[0]);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, 960);
        EXPECT_EQ(shown->height, 600);

        EXPECT_EQ(view->removed(), kResultTrue);
        view->setFrame(nullptr);
        host->sync();
        EXPECT_TRUE(host->children().empty());
        EXPECT_EQ(runLoop->timerCount(), 0u);
    }
    EXPECT_EQ(controller.edit->createView("Editor"), nullptr);
}

} // namespace
} // namespace Vantle::Test
