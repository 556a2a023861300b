// The DLL as a Windows host meets it, one visit from LoadLibraryW to ExitDll: the factory and
// both classes, a note in tune at 44100 and 96000 Hz, a state carried to a new instance, the
// first start's files in the roaming application-data folder, and the module's own resources,
// version block and manifest.

#include "tests/plugin/bundle_host.h"
#include "tests/support/windows_resource_bytes.h"
#include "tests/vst/factory_midi_map.h"

#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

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
    // Each failure returns a bracketed marker no expected value equals, so a failing EXPECT_EQ
    // shows which step failed: no block, an unreadable block, or no such key.
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return L"<no version block>";
    // A std::string serves as the byte buffer; VerQueryValueW points into it, so it must outlive
    // the copy made into the returned wstring.
    std::string block(size, '\0');
    if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return L"<unreadable>";
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
    // A zero length counts as missing too, so an empty value never passes for a present one.
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0)
        return L"<missing>";
    return static_cast<const wchar_t*>(value);
}

// Empty path when APPDATA is unset; the test asserts non-empty before trusting the folder built
// from it.
fs::path appDataFromEnvironment()
{
    const wchar_t* folder = _wgetenv(L"APPDATA");
    return folder ? fs::path(folder) : fs::path();
}

} // namespace

// Gives the tests below their own suite name while reusing BundleTest's module and factory.
class WindowsModuleTest : public Vantle::Test::BundleTest
{
};

TEST_F(WindowsModuleTest, PlaysInTuneAndCarriesItsStateToANewInstance)
{
    std::string saved;
    // Each rate gets a fresh processor; saved is overwritten each pass, so the state carried on is
    // the one from 96000 Hz.
    for (const double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        BundleProcessor processor(*factory);
        ASSERT_TRUE(processor.component);
        processor.start(rate);
        EXPECT_NEAR(playedPitch(processor, rate), kE4Hz, 0.1);
        // Moving parameter 6 away from its default is what makes the saved state differ from a
        // fresh instance's, which the last check relies on.
        processor.setParameters({{6, 0.25}}); // Filter Cutoff
        processor.stop();
        saved = processor.state();
    }
    ASSERT_FALSE(saved.empty());

    BundleProcessor restored(*factory);
    ASSERT_EQ(restored.initialize(), kResultOk);
    // Loading the saved bytes and saving again must give the same bytes: nothing lost or added on
    // the round trip.
    ASSERT_EQ(restored.loadState(saved), kResultOk);
    EXPECT_EQ(restored.state(), saved);

    BundleProcessor fresh(*factory);
    ASSERT_EQ(fresh.initialize(), kResultOk);
    EXPECT_NE(fresh.state(), saved) << "the cutoff moved, so the saved state differs";
}

TEST_F(WindowsModuleTest, AFirstStartWritesItsFilesInTheRoamingApplicationDataFolder)
{
    // The folder must be absent before initialize so that every file found afterwards was written
    // by this first start.
    const fs::path folder = appDataFromEnvironment() / "Tolvek" / "Vantle";
    ASSERT_FALSE(appDataFromEnvironment().empty());
    EXPECT_FALSE(fs::exists(folder));

    BundleController controller(*factory);
    ASSERT_EQ(controller.initialize(), kResultOk);
    std::map<std::string, std::string> files;
    // Every file is read by name, so an extra or missing file fails the map comparison as surely
    // as wrong contents; if no folder was written, directory_iterator throws and the test fails
    // there.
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
    // Windows matches resource names and types without regard to case, so all three spellings of
    // the name, under both spellings of the type, must find the same bytes.
    for (const wchar_t* name : {L"midimapping", L"MIDIMAPPING", L"MidiMapping"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_EQ(resourceBytes(dll, name, L"DATA"), mapping);
        EXPECT_EQ(resourceBytes(dll, name, L"data"), mapping);
    }
    EXPECT_EQ(resourceBytes(dll, L"midimapping.txt", L"DATA"), "<none>");
    EXPECT_EQ(resourceBytes(dll, L"midimapping", L"PNG"), "<none>");
}

// Each key is read from the module's file on disk through versionText, not from the loaded image.
TEST_F(WindowsModuleTest, TheVersionBlockNamesTheMakerTheProductAndItsVersion)
{
    const std::wstring file = Vantle::Test::modulePathWide();
    EXPECT_EQ(versionText(file, L"FileVersion"), L"2023.10");
    EXPECT_EQ(versionText(file, L"ProductVersion"), L"2023.10");
    EXPECT_EQ(versionText(file, L"CompanyName"), L"Tolvek");
    EXPECT_EQ(versionText(file, L"ProductName"), L"Vantle");
}

// The manifest names the assembly and the Windows versions it runs on, and asks nothing of the
// host process: no execution level, no DPI awareness, no side-by-side libraries.
TEST_F(WindowsModuleTest, TheManifestNamesTheAssemblyAndItsSystemsAndNothingMore)
{
    const auto dll = static_cast<HMODULE>(module.handle);
    const wchar_t* manifestType = MAKEINTRESOURCEW(24); // RT_MANIFEST
    // 2 is a DLL's manifest; 1 a program's, which a DLL must not carry.
    EXPECT_EQ(resourceBytes(dll, MAKEINTRESOURCEW(1), manifestType), "<none>");
    // Its bytes are parsed as XML and checked element by element, so whitespace and attribute
    // order do not matter.
    const std::string text = resourceBytes(dll, MAKEINTRESOURCEW(2), manifestType);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS) << text;
    const tinyxml2::XMLElement* assembly = document.RootElement();
    ASSERT_NE(assembly, nullptr);
    EXPECT_STREQ(assembly->Name(), "assembly");
    EXPECT_STREQ(assembly->Attribute("xmlns"), "urn:schemas-microsoft-com:asm.v1");
    EXPECT_STREQ(assembly->Attribute("manifestVersion"), "1.0");

    // Direct child elements in document order; FirstChildElement and NextSiblingElement step over
    // comments and text.
    auto childNames = [](const tinyxml2::XMLElement& parent)
    {
        std::vector<std::string> names;
        for (auto* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
            names.emplace_back(child->Name());
        return names;
    };
    // Exactly these two children in this order; any further element, such as one asking for an
    // execution level or DPI awareness, adds a name and fails the comparison.
    EXPECT_EQ(childNames(*assembly),
              (std::vector<std::string>{"assemblyIdentity", "compatibility"}));

    const tinyxml2::XMLElement* identity = assembly->FirstChildElement("assemblyIdentity");
    ASSERT_NE(identity, nullptr);
    EXPECT_STREQ(identity->Attribute("type"), "win32");
    EXPECT_STREQ(identity->Attribute("name"), "Tolvek.Vantle");
    EXPECT_STREQ(identity->Attribute("version"), "2023.10.0.0");
    EXPECT_STREQ(identity->Attribute("processorArchitecture"), "amd64");

    const tinyxml2::XMLElement* compatibility = assembly->FirstChildElement("compatibility");
    ASSERT_NE(compatibility, nullptr);
    EXPECT_STREQ(compatibility->Attribute("xmlns"), "urn:schemas-microsoft-com:compatibility.v1");
    const tinyxml2::XMLElement* application = compatibility->FirstChildElement("application");
    ASSERT_NE(application, nullptr);
    std::set<std::string> systems;
    // Every child of application must be supportedOS; one without an Id is checked by name but
    // adds nothing to the set.
    for (auto* os = application->FirstChildElement(); os; os = os->NextSiblingElement())
    {
        EXPECT_STREQ(os->Name(), "supportedOS");
        if (const char* id = os->Attribute("Id")) systems.insert(id);
    }
    const std::set<std::string> vistaTo11 = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}", // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // 10 and 11
    };
    // A set comparison: order and duplicates do not matter, but each of the five ids must be
    // present and no other.
    EXPECT_EQ(systems, vistaTo11);
}

// ExitDll runs the module's terminators once the last entry is left; FreeLibrary then gives
// the host's reference back, and the module, pinned, stays for the next LoadLibraryW.
TEST(WindowsModule, ExitDllPairsWithInitDllAndFreeLibraryKeepsTheModule)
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
    // The inner block has already released the processor and factory, so exit runs with no
    // interface of the module still held.
    EXPECT_TRUE(module.exit());
    EXPECT_FALSE(module.moduleExit()) << "one exit more than entries";
    EXPECT_TRUE(module.close());
    // After close the module is still found in the process, so FreeLibrary gave back a reference
    // without unloading it.
    EXPECT_TRUE(LoadedBundle::isLoaded());
}
