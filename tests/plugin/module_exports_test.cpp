// The module as a host meets it: the three exports and nothing else,
// entry and exit counting, one shared factory, and an unload after which the
// module, kept loaded, enters again as new and has cost nothing more.

#include "tests/plugin/bundle_host.h"
#include "tests/support/heap_in_use.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Steinberg;
using Vantle::Test::BundleController;
using Vantle::Test::BundleProcessor;
using Vantle::Test::BundleTest;
using Vantle::Test::ConfigHome;
using Vantle::Test::LoadedBundle;

namespace
{

// Each system's entry points have no place in the other's module. (Names of our C++ code are
// looked for in module_symbols_test.cpp, under the names the linker gave them.)
#if defined(_WIN32)
constexpr const char* kOwnEntryPoints[] = {"GetPluginFactory", "InitDll", "ExitDll"};
constexpr const char* kForeignSymbols[] = {"ModuleEntry", "ModuleExit", "DllMain"};
#else
constexpr const char* kOwnEntryPoints[] = {"GetPluginFactory", "ModuleEntry", "ModuleExit"};
constexpr const char* kForeignSymbols[] = {"InitDll", "ExitDll", "DllMain"};
#endif

} // namespace

TEST(ModuleExports, TheThreeEntryPointsAreTheOnlyOnesFound)
{
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    for (const char* name : kOwnEntryPoints)
    {
        SCOPED_TRACE(name);
        EXPECT_NE(module.symbol(name), nullptr);
    }
    for (const char* name : kForeignSymbols)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(module.symbol(name), nullptr);
    }
}

TEST(ModuleExports, EntriesAndExitsPairUp)
{
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    EXPECT_FALSE(module.moduleExit()) << "an exit without an entry";
    EXPECT_TRUE(module.enter());
    EXPECT_TRUE(module.enter()) << "hosts may enter more than once";
    EXPECT_TRUE(module.exit());
    EXPECT_TRUE(module.exit());
    EXPECT_FALSE(module.moduleExit()) << "one exit more than entries";
}

// Loading and entering the module and asking for its factory reads and
// writes no per-user file: those belong to the controller's start.
TEST_F(BundleTest, LoadingTouchesNoUserFile)
{
    EXPECT_FALSE(std::filesystem::exists(home.productFolder()));
}

TEST_F(BundleTest, EveryCallGivesTheSameFactoryWithOneMoreReference)
{
    IPtr<IPluginFactory> second = module.factory();
    ASSERT_TRUE(second);
    EXPECT_EQ(second.get(), factory.get());
    // Two references from the two calls, one more from this addRef.
    EXPECT_EQ(factory->addRef(), 3u);
    EXPECT_EQ(factory->release(), 2u);
}

TEST_F(BundleTest, AFactoryReleasedByItsLastHolderIsBuiltAgainOnTheNextCall)
{
    factory = nullptr;
    IPtr<IPluginFactory> again = module.factory();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->countClasses(), 2);
    EXPECT_EQ(again->addRef(), 2u) << "a new factory starts with one reference";
    again->release();
    BundleProcessor processor(*again);
    EXPECT_TRUE(processor.component);
}

// An instance keeps working after the host dropped the factory that made it.
TEST_F(BundleTest, InstancesOutliveTheFactory)
{
    BundleController controller(*factory);
    factory = nullptr;
    ASSERT_TRUE(controller.edit);
    ASSERT_EQ(controller.initialize(), kResultOk);
    EXPECT_EQ(controller.edit->getParameterCount(), 193);
}

namespace
{

// One visit from load to unload: the factory's two classes, a note played, the controller
// started and connected to the processor, then the module left and closed.
void visitModule()
{
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    ASSERT_TRUE(module.enter());
    {
        IPtr<IPluginFactory> factory = module.factory();
        ASSERT_TRUE(factory);
        EXPECT_EQ(factory->countClasses(), 2) << "the classes were registered again";
        BundleProcessor processor(*factory);
        processor.start(48000.0);
        BundleController controller(*factory);
        ASSERT_EQ(controller.initialize(), kResultOk);
        EXPECT_EQ(controller.edit->getParameterCount(), 193);
        ASSERT_EQ(processor.connection->connect(controller.connection), kResultOk);
        ASSERT_EQ(controller.connection->connect(processor.connection), kResultOk);
        processor.render(4096, 512, {{0, Vantle::VstHost::noteOnEvent(0, 60)}});
        EXPECT_EQ(processor.connection->disconnect(controller.connection), kResultOk);
        EXPECT_EQ(controller.connection->disconnect(processor.connection), kResultOk);
    }
    EXPECT_TRUE(module.exit());
    EXPECT_TRUE(module.close());
}

} // namespace

// The module pins itself when it loads: the runtimes linked into it take memory (and on
// Windows handles) when they load and never give it back. So dlclose or FreeLibrary leave it
// in the process, and the next load enters it again as new: one factory with its two
// classes, working instances.
TEST(ModuleExports, AfterExitAndCloseTheModuleStaysAndEntersAgainAsNew)
{
    const ConfigHome home;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(visitModule());
        EXPECT_TRUE(LoadedBundle::isLoaded());
    }
}

// Loading and unloading again and again costs the process no memory: before the module
// stayed loaded, each visit lost the C++ runtime's 72 KB exception pool.
TEST(ModuleExports, VisitsFromLoadToUnloadLeaveNoHeapBehind)
{
    constexpr int kWarmUp = 3;
    constexpr int kVisits = 20;
    // Under half of one lost pool in all; measured: 9 KB on Linux, under 1 KB under wine.
    constexpr std::size_t kGrowthTolerance = 32 * 1024;
    const ConfigHome home;
    std::size_t settled = 0;
    for (int visit = 1; visit <= kVisits; ++visit)
    {
        SCOPED_TRACE(visit);
        ASSERT_NO_FATAL_FAILURE(visitModule());
        if (visit == kWarmUp) settled = Vantle::Test::heapBytesInUse();
    }
    const std::size_t last = Vantle::Test::heapBytesInUse();
    EXPECT_LE(last, settled + kGrowthTolerance)
        << "grew by " << (last - settled) << " bytes in " << (kVisits - kWarmUp) << " visits";
}
