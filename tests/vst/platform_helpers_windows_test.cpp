// The Windows calls themselves: the module handle from an address inside the module and its
// file, the known folders, exclusive file creation through UTF-16 paths, and the module's own
// "DATA" resources found by name in any case.

#include "vst/platform_helpers.h"

#include "tests/vst/config_home.h"
#include "tests/vst/factory_midi_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>

using namespace PluginBase;
namespace fs = std::filesystem;

namespace
{

fs::path environmentFolder(const wchar_t* variable)
{
    const wchar_t* value = _wgetenv(variable);
    return value ? fs::path(value) : fs::path();
}

} // namespace

TEST(GetModuleHandle, NamesTheModuleHoldingThisCode)
{
    // The tests link the layer statically, so the module is this program.
    EXPECT_EQ(getModuleHandle(), static_cast<ModuleHandle>(GetModuleHandleW(nullptr)));
}

TEST(GetModuleFilePath, NamesTheFileOfTheModuleHoldingThisCode)
{
    std::wstring own(MAX_PATH, L'\0');
    own.resize(GetModuleFileNameW(nullptr, own.data(), MAX_PATH));
    EXPECT_TRUE(fs::equivalent(pathFromUtf8(getModuleFilePath()), fs::path(own)));
    // A test program sits in no bundle; a bundle's own Resources folder is checked through
    // the loaded module (tests/plugin/windows_module_editor_test.cpp).
    EXPECT_EQ(getBundleResourcesFolder(), "");
}

TEST(KnownFolders, AreTheSystemsRoamingApplicationDataAndProgramFiles)
{
    const Vantle::Test::ConfigHome sandbox;
    const std::string roaming = getRoamingAppDataFolder();
    ASSERT_FALSE(roaming.empty());
    EXPECT_TRUE(fs::equivalent(pathFromUtf8(roaming), environmentFolder(L"APPDATA")));
    EXPECT_TRUE(fs::equivalent(pathFromUtf8(roaming), sandbox.config));
    EXPECT_TRUE(fs::is_directory(pathFromUtf8(roaming)));

    const std::string programs = getProgramFilesFolder();
    ASSERT_FALSE(programs.empty());
    EXPECT_TRUE(fs::equivalent(pathFromUtf8(programs), environmentFolder(L"ProgramFiles")));
}

TEST(CreateNewFile, WritesEveryByteOnceAndNeverReplacesWhatIsThere)
{
    const Vantle::Test::ConfigHome sandbox;
    // A name outside the ANSI code page: the path must reach the system as UTF-16.
    const std::string folder = pathToUtf8(sandbox.root / pathFromUtf8("J\xC3\xB6rg \xE2\x82\xAC"));
    fs::create_directories(pathFromUtf8(folder));
    const std::string file = folder + "\\new.txt";
    const std::string content("{\0}\xFF\n", 5);
    EXPECT_TRUE(createNewFile(file, content));
    EXPECT_EQ(Vantle::Test::readFile(pathFromUtf8(file)), content);

    EXPECT_FALSE(createNewFile(file, "other")) << "an existing file";
    EXPECT_EQ(Vantle::Test::readFile(pathFromUtf8(file)), content);

    EXPECT_FALSE(createNewFile(folder + "\\missing\\new.txt", "x"));
    EXPECT_FALSE(fs::exists(pathFromUtf8(folder + "\\missing")));
}

TEST(LoadDataResource, NamesWithANulOrNoCharactersFindNothing)
{
    for (const std::string_view name :
         {std::string_view(""), std::string_view("midimapping\0x", 13)})
    {
        const DataResource resource = loadDataResource(name);
        EXPECT_EQ(resource.data, nullptr);
        EXPECT_EQ(resource.size, 0u);
    }
    EXPECT_EQ(loadDataResource("MidiMapping").size, Vantle::Test::factoryMidiMapText().size());
}
