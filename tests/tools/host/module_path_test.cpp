// What --plugin accepts: the module file, or the bundle folder around it in the layout of
// Linux or Windows; and the built bundle folder played end to end.

#include "tools/host/module_path.h"

#include "tests/tools/host/host_rig.h"
#include "tools/host/render_command.h"
#include "tools/host/vst_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Vantle::Test
{
namespace
{

namespace fs = std::filesystem;
using Host::findModuleFile;

using ModulePath = Vantle::Test::HostRig;

TEST_F(ModulePath, FindsTheModuleInsideABundleOrTakesTheFileItself)
{
    // Five folders on disk: a well-formed bundle for each layout, a Linux-style folder without the
    // .vst3 extension, a Windows bundle that is looked up with the Linux layout, and a bundle
    // whose module is named unlike the bundle.
    const fs::path root = home.root;
    Vantle::Test::writeFile(root / "Linux.vst3/Contents/x86_64-linux/Linux.so", "module");
    Vantle::Test::writeFile(root / "Win.vst3/Contents/x86_64-win/Win.vst3", "dll");
    Vantle::Test::writeFile(root / "Plain/Contents/x86_64-linux/Plain.so", "module");
    Vantle::Test::writeFile(root / "Other.vst3/Contents/x86_64-win/Other.vst3", "dll");
    Vantle::Test::writeFile(root / "Empty.vst3/Contents/x86_64-linux/Renamed.so", "module");
    // One lookup: the path given to findModuleFile, the layout it searches, and the path it must
    // return.
    struct Case
    {
        const char* name;
        fs::path given;
        // Bound to the Host layout constants, so the array holds no copies of them.
        const Host::BundleLayout& layout;
        fs::path expected; // empty: refused
    };
    // The expected paths show how the module's name is derived: the folder's name without any
    // .vst3 extension, plus the layout's file name, so Linux.vst3 and Plain both lead to Linux.so
    // and Plain.so, and Win.vst3 leads to Contents/x86_64-win/Win.vst3.
    const Case cases[] = {
        {"linux_bundle", root / "Linux.vst3", Host::kLinuxBundle,
         root / "Linux.vst3/Contents/x86_64-linux/Linux.so"},
        {"linux_bundle_trailing_slash", root / "Linux.vst3/", Host::kLinuxBundle,
         root / "Linux.vst3/Contents/x86_64-linux/Linux.so"},
        {"linux_module_file", root / "Linux.vst3/Contents/x86_64-linux/Linux.so",
         Host::kLinuxBundle, root / "Linux.vst3/Contents/x86_64-linux/Linux.so"},
        {"windows_bundle", root / "Win.vst3", Host::kWindowsBundle,
         root / "Win.vst3/Contents/x86_64-win/Win.vst3"},
        {"windows_dll", root / "Win.vst3/Contents/x86_64-win/Win.vst3", Host::kWindowsBundle,
         root / "Win.vst3/Contents/x86_64-win/Win.vst3"},
        {"folder_named_without_extension", root / "Plain", Host::kLinuxBundle,
         root / "Plain/Contents/x86_64-linux/Plain.so"},
        {"bundle_of_the_other_system", root / "Other.vst3", Host::kLinuxBundle, {}},
        {"module_named_unlike_its_bundle", root / "Empty.vst3", Host::kLinuxBundle, {}},
        {"missing", root / "None.vst3", Host::kLinuxBundle, {}},
    };
    for (const Case& c : cases)
    {
        // Puts the case's name on any failure inside this iteration.
        SCOPED_TRACE(c.name);
        std::string error;
        const std::string found = findModuleFile(c.given.string(), c.layout, error);
        // A refused path must return an empty string and explain itself through the error
        // argument.
        if (c.expected.empty())
        {
            EXPECT_EQ(found, "");
            EXPECT_NE(error.find("no module file at"), std::string::npos) << error;
        }
        else
        {
            // Both sides are normalized, so a trailing separator or a doubled one in the found
            // path does not count as a difference.
            EXPECT_EQ(fs::path(found).lexically_normal(), c.expected.lexically_normal());
            // On success nothing is written to error.
            EXPECT_EQ(error, "");
        }
    }
}

// The error names the path it tried below the bundle, so a user can see which file was expected.
TEST_F(ModulePath, ARefusedBundleNamesTheFileItLookedFor)
{
    fs::create_directories(home.root / "Empty.vst3");
    std::string error;
    // Only the error is checked here; the returned path is ignored.
    findModuleFile((home.root / "Empty.vst3").string(), Host::kLinuxBundle, error);
    // Built with fs::path so the separators match the platform's, as they do in the message.
    const std::string lookedFor =
        (fs::path("Empty.vst3") / "Contents" / "x86_64-linux" / "Empty.so").string();
    EXPECT_NE(error.find(lookedFor), std::string::npos) << error;
}

// The bundle folder the build writes, as a user passes it to vantle-render.
TEST_F(ModulePath, TheBuiltBundleFolderPlays)
{
    // The build gives the module file; three parent_path calls climb from
    // X.vst3/Contents/x86_64-linux/X.so to X.vst3.
    const fs::path bundle =
        fs::path(VANTLE_VST3_MODULE_PATH).parent_path().parent_path().parent_path();
    ASSERT_EQ(bundle.extension(), ".vst3");
    std::string error;
    // The loader is given the folder, not the file, and must find the module inside it.
    const auto module = Host::VstModule::load(bundle.string(), error);
    ASSERT_TRUE(module) << error;
    EXPECT_TRUE(module->findClass("Audio Module Class"));

    // stdout is captured and thrown away; stderr is kept so a failing exit code prints the reason.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // A 0.05 s render is enough to prove that the folder loads and plays.
    const int code = Host::runRenderCommand(
        {"--plugin", bundle.string(), "--seconds", "0.05", "--out", path("bundle.wav")});
    testing::internal::GetCapturedStdout();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << message;
    EXPECT_TRUE(fs::exists(path("bundle.wav")));
}

} // namespace
} // namespace Vantle::Test
