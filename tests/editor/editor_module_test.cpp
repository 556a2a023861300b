// The editor as a host gets it: the built module loaded and entered, its
// factory's controller asked for the view, the view put into a host window
// on a private X server and taken out again, several times over. Its product
// menu opens the licence page of the bundle the module was loaded from.

#include "tests/editor/fake_opener.h"
#include "tests/plugin/bundle_copy.h"
#include "tests/plugin/bundle_host.h"
#include "tests/support/xvfb_suite.h"

#include "tools/editor/host_plug_frame.h"
#include "tools/editor/host_run_loop.h"
#include "tools/editor/host_window.h"
#include "tools/editor/xtest_input.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <filesystem>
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

// A copy of the bundle under a folder named in Greek and Chinese: the module finds
// its own page from its own path, whatever the folder is called, and falls back
// to the installed one (/opt/Tolvek/Vantle/license/...) when the bundle has none.
TEST_F(EditorInTheModule, TheProductMenuOpensTheLicencePageOfTheBundleWhereverItIs)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* name;
        bool bundleHasPage;
        fs::path expected; // empty: the bundle's own
    };
    const Case cases[] = {
        {"bundle_with_its_page", true, {}},
        {"bundle_without_a_page", false, "/opt/Tolvek/Vantle/license/third-party_licenses.html"},
    };
    host->resize(960, 600);
    IPtr<EditorHost::HostRunLoop> runLoop = owned(new EditorHost::HostRunLoop);
    EditorHost::XTestInput input(*host, *runLoop);
    std::string error;
    ASSERT_TRUE(input.isAvailable(error)) << error;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const FakeOpener opener;
        const fs::path bundle = home.root / kNonAsciiFolder / c.name / "Vantle.vst3";
        LoadedBundle copy(utf8Path(copyBundle(bundle, c.bundleHasPage)));
        ASSERT_TRUE(copy.load()) << loadError();
        ASSERT_TRUE(copy.enter());
        {
            const BundleEditor editor(copy);
            const IPtr<IPlugView>& view = editor.view;
            ASSERT_TRUE(view);
            IPtr<EditorHost::HostPlugFrame> plugFrame =
                owned(new EditorHost::HostPlugFrame(*runLoop, [](int32, int32) {}));
            ASSERT_EQ(view->setFrame(plugFrame), kResultOk);
            ASSERT_EQ(view->attached(host->viewParent(), kPlatformTypeX11EmbedWindowID),
                      kResultTrue);
            runLoop->runFor(30);
            // The menu's button sits at 876, 12 in the header (32 x 24); from its first
            // entry three steps down and Return choose "Third-party Licenses...".
            input.moveTo(892, 24);
            input.press(1);
            input.release(1);
            for (int step = 0; step < 3; ++step)
            {
                ASSERT_TRUE(input.typeKey(XK_Down));
            }
            ASSERT_TRUE(input.typeKey(XK_Return));
            const auto opened = opener.opened(1);
            ASSERT_EQ(opened.size(), 1u);
            const fs::path expected = c.bundleHasPage ? licensePageOf(bundle) : c.expected;
            EXPECT_EQ(fs::path(opened[0]), expected);
            if (c.bundleHasPage)
            {
                EXPECT_TRUE(fs::is_regular_file(expected));
            }
            EXPECT_EQ(view->removed(), kResultTrue);
            view->setFrame(nullptr);
        }
        EXPECT_TRUE(copy.exit());
    }
}

} // namespace
} // namespace Vantle::Test
