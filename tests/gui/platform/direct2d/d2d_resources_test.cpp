// The Direct2D, DirectWrite and WIC factories live exactly as long as something draws or holds
// pixels, and the COM initialisation they need is undone on the thread that made it, whatever
// the host had set up there before.

#include "gui/platform/direct2d/d2d_bitmap.h"
#include "gui/platform/direct2d/d2d_offscreen.h"
#include "gui/platform/direct2d/d2d_resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <objbase.h>

namespace VSTGUI
{
namespace
{

bool factoriesExist()
{
    const D2DResources& resources = getD2DResources();
    return resources.d2d && resources.dwrite && resources.wic;
}

// What CoInitializeEx answers for the multithreaded model: S_OK on a thread without COM,
// S_FALSE on one already in that model, RPC_E_CHANGED_MODE on a single-threaded one. The
// probe's own initialisation is undone again.
HRESULT comState()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    return result;
}

struct ComCase
{
    const char* name;
    DWORD hostModel;          // what the host set up first; -1: nothing
    HRESULT expectedAfterUse; // comState() once the last surface is gone
};

} // namespace

TEST(D2DResources, LiveWhileASurfaceOrBitmapDoesAndLeaveTheHostsComAsItWas)
{
    constexpr DWORD kNone = static_cast<DWORD>(-1);
    const ComCase cases[] = {
        {"no_com_before", kNone, S_OK},
        {"host_single_threaded", COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},
        {"host_multithreaded", COINIT_MULTITHREADED, S_FALSE},
    };
    for (const ComCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh thread each: COM's state belongs to the thread.
        std::thread(
            [&c]
            {
                if (c.hostModel != kNone)
                {
                    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, c.hostModel)));
                }
                EXPECT_FALSE(factoriesExist()) << "made before anything needed them";
                {
                    auto surface = std::make_unique<D2DOffscreen>(8, 8, 1.);
                    EXPECT_TRUE(factoriesExist());
                    // A bitmap of the surface outlives it and keeps the factories.
                    const auto bitmap = surface->getBitmap(1.);
                    surface.reset();
                    EXPECT_TRUE(factoriesExist());
                    EXPECT_NE(bitmap->getSize().x, 0.);
                }
                EXPECT_FALSE(factoriesExist()) << "still held after the last use";
                EXPECT_EQ(comState(), c.expectedAfterUse);
                if (c.hostModel != kNone) CoUninitialize();
                EXPECT_EQ(comState(), S_OK) << "an initialisation left standing";
            })
            .join();
    }
}

} // namespace VSTGUI
