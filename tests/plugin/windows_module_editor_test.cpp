// The module's editor as a Windows host opens it: the view the controller creates goes into a
// child window of the host's HWND at the editor's size, and each visit ends with no window
// left; ExitDll then drops the editor's window class.

#include "tests/plugin/bundle_host.h"
#include "tests/support/win32_host_window.h"
#include "tests/support/win32_messages.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <windows.h>

using namespace Steinberg;
using Vantle::Test::BundleController;
using Vantle::Test::childWindows;
using Vantle::Test::LoadedBundle;
using Vantle::Test::pumpMessages;

namespace
{

// The class the editor's frame windows are made of, registered in the module's name.
constexpr const wchar_t* kFrameWindowClass = L"VantleFrameWindow";

bool frameClassRegistered(HMODULE module)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    return GetClassInfoExW(module, kFrameWindowClass, &info) != FALSE;
}

} // namespace

TEST(WindowsModuleEditor, OpensInAHostWindowAtItsSizeAndLeavesNoWindowBehind)
{
    const Vantle::Test::ConfigHome home;
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    ASSERT_TRUE(module.enter());
    const auto dll = static_cast<HMODULE>(module.handle);
    const Vantle::Test::Win32HostWindow host(1000, 700);
    ASSERT_NE(host.window, nullptr);
    {
        IPtr<IPluginFactory> factory = module.factory();
        ASSERT_TRUE(factory);
        BundleController controller(*factory);
        ASSERT_EQ(controller.initialize(), kResultOk);
        for (int visit = 0; visit < 3; ++visit)
        {
            SCOPED_TRACE(visit);
            IPtr<IPlugView> view = owned(controller.edit->createView("editor"));
            ASSERT_TRUE(view) << "the description or its bitmaps were not found";
            EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
            ViewRect size;
            ASSERT_EQ(view->getSize(&size), kResultTrue);
            EXPECT_EQ(size.getWidth(), 960);
            EXPECT_EQ(size.getHeight(), 600);

            ASSERT_EQ(view->attached(host.window, kPlatformTypeHWND), kResultTrue);
            pumpMessages();
            EXPECT_EQ(childWindows(host.window), 1);
            const HWND child = host.firstChild();
            RECT area{};
            GetClientRect(child, &area);
            EXPECT_EQ(area.right - area.left, 960);
            EXPECT_EQ(area.bottom - area.top, 600);
            EXPECT_TRUE(frameClassRegistered(dll));

            EXPECT_EQ(view->removed(), kResultTrue);
            pumpMessages();
            EXPECT_FALSE(IsWindow(child));
            EXPECT_EQ(childWindows(host.window), 0);
        }
    }
    EXPECT_EQ(childWindows(host.window), 0);
    EXPECT_TRUE(module.exit());
    EXPECT_FALSE(frameClassRegistered(dll)) << "ExitDll leaves the window class registered";
    EXPECT_TRUE(module.close());
}
