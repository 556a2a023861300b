// The Linux stand-ins for the Windows calls: the module's load address, the XDG configuration
// folder, exclusive file creation and the desktop opener started without a shell.

#include "vst/platform_helpers.h"

#include "tests/vst/config_home.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include <dlfcn.h>

using namespace PluginBase;
namespace fs = std::filesystem;

namespace
{

// Builds a byte string from a value list, so NUL and bytes above 0x7F can be written inline.
std::string bytes(std::initializer_list<unsigned char> values)
{
    return {values.begin(), values.end()};
}

} // namespace

// dladdr on a static in this code gives the base address of the object that holds it, and
// getModuleHandle must equal that address.
TEST(GetModuleHandle, NamesTheModuleHoldingThisCode)
{
    static const int local = 0;
    Dl_info info{};
    ASSERT_NE(dladdr(&local, &info), 0);
    EXPECT_EQ(getModuleHandle(), info.dli_fbase);
}

// The product folder is the two names joined under /opt.
TEST(GetProductFilesFolder, IsTheProgramFilesFolderOfTheProduct)
{
    EXPECT_EQ(getProductFilesFolder("Tolvek", "Vantle"), "/opt/Tolvek/Vantle");
}

TEST(GetBundleResourcesFolder, OutsideABundleNone)
{
    // A test program is no VST3 bundle; a bundle's own Resources folder is
    // checked through the loaded module (tests/editor/editor_module_test.cpp).
    EXPECT_EQ(getBundleResourcesFolder(), "");
}

// XDG_CONFIG_HOME counts only when it is absolute. A relative, empty or unset value falls back to
// .config in the sandbox home, and the chosen folder must exist after the call.
TEST(GetRoamingAppDataFolder, FollowsXdgConfigHomeElseHomeConfig)
{
    const Vantle::Test::ConfigHome sandbox;
    const fs::path absolute = sandbox.root / "xdg" / "nested";
    const fs::path homeConfig = sandbox.root / ".config";
    struct Case
    {
        const char* name;
        const char* xdg; // null: unset
        fs::path expected;
    };
    const Case cases[] = {
        {"absolute_xdg", absolute.c_str(), absolute},
        {"relative_xdg_ignored", "relative/config", homeConfig},
        {"empty_xdg_ignored", "", homeConfig},
        {"unset_xdg", nullptr, homeConfig},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Vantle::Test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(fs::path(getRoamingAppDataFolder()), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected)) << "created when missing";
    }
}

// A path through a regular file cannot become a folder, so the call gives an empty string.
TEST(GetRoamingAppDataFolder, EmptyWhenTheFolderCannotBeCreated)
{
    const Vantle::Test::ConfigHome sandbox;
    Vantle::Test::writeFile(sandbox.root / "blocker", "a file, not a folder");
    const Vantle::Test::ScopedEnv xdg("XDG_CONFIG_HOME", (sandbox.root / "blocker" / "x").c_str());
    EXPECT_EQ(getRoamingAppDataFolder(), "");
}

// The content, NUL and 0xFF included, must be written exactly. The call must refuse an existing
// file, a dangling symlink (creating no target) and a path in a missing folder (creating no
// folder).
TEST(CreateNewFile, WritesEveryByteOnceAndNeverReplacesWhatIsThere)
{
    const Vantle::Test::ConfigHome sandbox;
    const fs::path file = sandbox.root / "new.txt";
    const std::string content = bytes({'{', 0, '}', 0xFF, '\n'});
    EXPECT_TRUE(createNewFile(file.string(), content));
    EXPECT_EQ(Vantle::Test::readFile(file), content);

    EXPECT_FALSE(createNewFile(file.string(), "other")) << "an existing file";
    EXPECT_EQ(Vantle::Test::readFile(file), content);

    // Not even through a link whose target is missing.
    const fs::path target = sandbox.root / "target.txt";
    const fs::path link = sandbox.root / "link.txt";
    fs::create_symlink(target, link);
    EXPECT_FALSE(createNewFile(link.string(), "other"));
    EXPECT_FALSE(fs::exists(target));

    EXPECT_FALSE(createNewFile((sandbox.root / "missing" / "new.txt").string(), "x"));
    EXPECT_FALSE(fs::exists(sandbox.root / "missing"));
}

namespace
{

// A stand-in for the desktop opener: records its arguments, NUL-separated,
// then renames the record into place so a reader never sees half of it.
class FakeOpener
{
public:
    // Puts a lone xdg-open script on PATH for the object's lifetime. The script writes the
    // argument count and then each argument, each ending in NUL.
    explicit FakeOpener(const fs::path& folder)
        : record(folder / "argv")
        , path("PATH", (folder / "bin").c_str())
    {
        const fs::path script = folder / "bin" / "xdg-open";
        Vantle::Test::writeFile(script, "#!/bin/sh\n"
                                        "printf '%s\\0' \"$#\" \"$@\" > '" +
                                            record.string() + ".part'\n" + "/bin/mv '" +
                                            record.string() + ".part' '" + record.string() + "'\n");
        // owner_all makes the script executable, so a PATH lookup can run it.
        fs::permissions(script, fs::perms::owner_all);
    }

    // The recorded argv (argument count first); empty when nothing came.
    std::string waitForRecord() const
    {
        // Polls up to 500 times at 10 ms, five seconds in all. Removing the record makes the next
        // case wait for its own.
        for (int i = 0; i < 500 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = Vantle::Test::readFile(record);
        fs::remove(record);
        return text;
    }

private:
    fs::path record;
    Vantle::Test::ScopedEnv path;
};

} // namespace

// Each text must arrive as exactly one argument, recorded as "1", NUL, the text, NUL. Shell
// syntax, spaces, quotes, a newline and a leading "--" must all pass through unread.
TEST(OpenWithShell, HandsTheTextToTheOpenerAsOneArgumentNeverToAShell)
{
    const Vantle::Test::ConfigHome sandbox;
    const FakeOpener opener(sandbox.root);
    const std::string marker = (sandbox.root / "ran").string();
    const std::string cases[] = {
        "https://www.tolvek.com/vantle?a=1&b=2",
        "$(touch " + marker + "1) `touch " + marker + "2`; touch " + marker + "3 | cat > " +
            marker + "4",
        "/home/user/My Files/licen\xC3\xA7"
        "e's \"quoted\" *.html\nsecond line",
        "--help",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        openWithShell(text);
        EXPECT_EQ(opener.waitForRecord(), std::string("1\0", 2) + text + std::string(1, '\0'));
    }
    // Had a shell read any part of a text, one of the four marker files would exist.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(fs::exists(marker + std::to_string(i))) << "a shell ran part of the text";
}

TEST(OpenWithShell, LeavesNoChildProcessBehind)
{
    const Vantle::Test::ConfigHome sandbox;
    const FakeOpener opener(sandbox.root);
    openWithShell("https://www.tolvek.com");
    // The opener ran (and so was forked) before the children are counted.
    EXPECT_EQ(opener.waitForRecord(), std::string("1\0https://www.tolvek.com\0", 25));
    int status = 0;
    // waitpid(-1, WNOHANG) fails with ECHILD only when the process has no children at all, running
    // or finished but unreaped. So the opener's child must already have been reaped.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// With PATH on an empty folder no opener is found, and neither call may leave a child behind.
TEST(OpenWithShell, WithoutAnOpenerNothingHappens)
{
    const Vantle::Test::ConfigHome sandbox;
    fs::create_directories(sandbox.root / "empty");
    const Vantle::Test::ScopedEnv path("PATH", (sandbox.root / "empty").c_str());
    openWithShell("https://www.tolvek.com");
    openWithShell("");
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}
