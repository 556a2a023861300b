// The module as a host meets it: the three exports and nothing else,
// entry and exit counting, one shared factory, and an unload that leaves
// nothing of the module behind.

#include "tests/plugin/bundle_host.h"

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

// ModuleExit then dlclose must take the module out of the process: nothing
// (a thread, a unique symbol, a reference someone kept) may pin it. A second
// load starts from fresh static state and works as the first did.
TEST(ModuleExports, AfterExitAndCloseTheModuleIsGoneAndLoadsAgain)
{
    const ConfigHome home;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        LoadedBundle module;
        ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
        ASSERT_TRUE(module.enter());
        {
            IPtr<IPluginFactory> factory = module.factory();
            ASSERT_TRUE(factory);
            BundleProcessor processor(*factory);
            processor.start(48000.0);
            BundleController controller(*factory);
            ASSERT_EQ(controller.initialize(), kResultOk);
            ASSERT_EQ(processor.connection->connect(controller.connection), kResultOk);
            ASSERT_EQ(controller.connection->connect(processor.connection), kResultOk);
            processor.render(4096, 512, {{0, Vantle::VstHost::noteOnEvent(0, 60)}});
            EXPECT_EQ(processor.connection->disconnect(controller.connection), kResultOk);
            EXPECT_EQ(controller.connection->disconnect(processor.connection), kResultOk);
        }
        EXPECT_TRUE(module.exit());
        EXPECT_TRUE(module.close());
        EXPECT_FALSE(LoadedBundle::isLoaded());
    }
}
