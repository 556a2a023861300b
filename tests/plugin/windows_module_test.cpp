// The DLL as a Windows host meets it, one visit from LoadLibraryW to ExitDll: the factory and
// both classes, a note in tune at 44100 and 96000 Hz, a state carried to a new instance, the
// first start's files in the roaming application-data folder, and the module's own resources
// and version block.

#include "tests/plugin/bundle_host.h"
#include "tests/support/windows_resource_bytes.h"
#include "tests/vst/factory_midi_map.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <windows.h>

using namespace Steinberg;
using Vantle::Test::BundleController;
using Vantle::Test::BundleProcessor;
using Vantle::Test::kE4Hz;
using Vantle::Test::LoadedBundle;
using Vantle::Test::playedPitch;
using Vantle::Test::readFile;
using Vantle::Test::resourceBytes;

namespace
{

namespace fs = std::filesystem;

// A string of the version block's U.S. English, Unicode table.
std::wstring versionText(const std::wstring& file, const wchar_t* key)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return L"<no version block>";
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return L"<unreadable>";
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"<missing>";
    return static_cast<const wchar_t*>(value);
}

fs::path appDataFromEnvironment()
{
    const wchar_t* folder = _wgetenv(L"APPDATA");
    return folder ? fs::path(folder) : fs::path();
}

} // namespace

class WindowsModuleTest : public Vantle::Test::BundleTest
{
};

TEST_F(WindowsModuleTest, PlaysInTuneAndCarriesItsStateToANewInstance)
{
    std::string saved;
    for (const double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        BundleProcessor processor(*factory);
        ASSERT_TRUE(processor.component);
        processor.start(rate);
        EXPECT_NEAR(playedPitch(processor, rate), kE4Hz, 0.1);
        processor.setParameters({{6, 0.25}}); // Filter Cutoff
        processor.stop();
        saved = processor.state();
    }
    ASSERT_FALSE(saved.empty());

    BundleProcessor restored(*factory);
    ASSERT_EQ(restored.initialize(), kResultOk);
    ASSERT_EQ(restored.loadState(saved), kResultOk);
    EXPECT_EQ(restored.state(), saved);

    BundleProcessor fresh(*factory);
    ASSERT_EQ(fresh.initialize(), kResultOk);
    EXPECT_NE(fresh.state(), saved) << "the cutoff moved, so the saved state differs";
}

TEST_F(WindowsModuleTest, AFirstStartWritesItsFilesInTheRoamingApplicationDataFolder)
{
    const fs::path folder = appDataFromEnvironment() / "Tolvek" / "Vantle";
    ASSERT_FALSE(appDataFromEnvironment().empty());
    EXPECT_FALSE(fs::exists(folder));

    BundleController controller(*factory);
    ASSERT_EQ(controller.initialize(), kResultOk);
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path());
    const std::map<std::string, std::string> expected = {
        {"preferences.txt", "{}\n"},
        {"midimapping.txt", "{}\n"},
        {"midimapping.default.txt", Vantle::Test::factoryMidiMapText()}};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(controller.edit->terminate(), kResultOk);
}

TEST_F(WindowsModuleTest, ResourcesAreFoundByNameInAnyCase)
{
    const auto dll = static_cast<HMODULE>(module.handle);
    const std::string mapping = Vantle::Test::factoryMidiMapText();
    for (const wchar_t* name : {L"midimapping", L"MIDIMAPPING", L"MidiMapping"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_EQ(resourceBytes(dll, name, L"DATA"), mapping);
        EXPECT_EQ(resourceBytes(dll, name, L"data"), mapping);
    }
    EXPECT_EQ(resourceBytes(dll, L"midimapping.txt", L"DATA"), "<none>");
    EXPECT_EQ(resourceBytes(dll, L"midimapping", L"PNG"), "<none>");
}

TEST_F(WindowsModuleTest, TheVersionBlockNamesTheMakerTheProductAndItsVersion)
{
    const std::wstring file = Vantle::Test::modulePathWide();
    EXPECT_EQ(versionText(file, L"FileVersion"), L"2023.10");
    EXPECT_EQ(versionText(file, L"ProductVersion"), L"2023.10");
    EXPECT_EQ(versionText(file, L"CompanyName"), L"Tolvek");
    EXPECT_EQ(versionText(file, L"ProductName"), L"Vantle");
}

// ExitDll runs the module's terminators once the last entry is left; FreeLibrary then takes
// the module out of the process.
TEST(WindowsModule, ExitDllAndFreeLibraryLeaveNothingLoaded)
{
    const Vantle::Test::ConfigHome home;
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    ASSERT_TRUE(module.enter());
    {
        IPtr<IPluginFactory> factory = module.factory();
        ASSERT_TRUE(factory);
        BundleProcessor processor(*factory);
        processor.start(44100.0);
        processor.render(4410, 441, {{0, Vantle::VstHost::noteOnEvent(0, 60)}});
    }
    EXPECT_TRUE(module.exit());
    EXPECT_FALSE(module.moduleExit()) << "one exit more than entries";
    EXPECT_TRUE(module.close());
    EXPECT_FALSE(LoadedBundle::isLoaded());
}
