// The module's editor as a Windows host opens it: the view the controller creates goes into a
// child window of the host's HWND at the editor's size, and each visit ends with no window
// left; ExitDll then drops the editor's window class. Many visits from LoadLibraryW to
// FreeLibrary leave the process as they found it: its handles, windows, COM and memory. The
// product menu opens the licence page of the bundle the DLL was loaded from, wherever it is.

#include "tests/plugin/bundle_copy.h"
#include "tests/plugin/bundle_host.h"
#include "tests/support/heap_in_use.h"
#include "tests/support/win32_host_window.h"
#include "tests/support/win32_messages.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
// After windows.h, which they assume.
#include <objbase.h>
#include <psapi.h>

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

namespace
{

// What a visit could leave behind in the process.
struct ProcessFigures
{
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    int windows = 0;
    size_t heapBytes = 0; // in use on the C runtime's heap, the module's allocations among them
    SIZE_T privateBytes = 0;
};

// GetProcessHandleCount answers 0 under wine; there every handle value up to a bound far
// above what this program holds is asked about instead.
DWORD countHandles()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
    DWORD flags = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4)
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++count;
    return count;
}

// This thread's windows, message-only ones (COM's, say) included, and their children.
int countWindows()
{
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM counter)
        {
            *reinterpret_cast<int*>(counter) += 1 + Vantle::Test::childWindows(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr))
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) ++count;
    return count;
}

ProcessFigures measure()
{
    ProcessFigures figures;
    const HANDLE self = GetCurrentProcess();
    figures.handles = countHandles();
    // Both answer 0 under wine, which does not count GDI and USER objects.
    figures.gdiObjects = GetGuiResources(self, GR_GDIOBJECTS);
    figures.userObjects = GetGuiResources(self, GR_USEROBJECTS);
    figures.windows = countWindows();
    figures.heapBytes = Vantle::Test::heapBytesInUse();
    // The commit charge, the process's private memory: what PrivateUsage repeats on Windows
    // and leaves at 0 under wine.
    PROCESS_MEMORY_COUNTERS memory{};
    if (GetProcessMemoryInfo(self, &memory, sizeof memory))
        figures.privateBytes = memory.PagefileUsage;
    return figures;
}

// True when this thread's COM is as the module found it: never initialised. A module that
// left its own initialisation standing would answer RPC_E_CHANGED_MODE here (or S_FALSE).
bool comUntouched()
{
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (SUCCEEDED(result)) CoUninitialize();
    return result == S_OK;
}

// One visit as a host makes it: the editor opened in the host's window and closed again (not
// painted: a whole-editor paint takes seconds under wine's software renderer), then ExitDll
// and FreeLibrary.
void visit(HWND host)
{
    LoadedBundle module;
    ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
    ASSERT_TRUE(module.enter());
    {
        const Vantle::Test::BundleEditor editor(module);
        const IPtr<IPlugView>& view = editor.view;
        ASSERT_TRUE(view);
        ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultTrue);
        ASSERT_EQ(childWindows(host), 1);
        EXPECT_EQ(view->removed(), kResultTrue);
        pumpMessages();
    }
    EXPECT_TRUE(module.exit());
    EXPECT_TRUE(module.close());
}

} // namespace

TEST(WindowsModuleEditor, FiftyVisitsFromLoadToFreeLibraryLeaveTheProcessAsTheyFoundIt)
{
    constexpr int kWarmUp = 10;
    constexpr int kVisits = 50;
    // What the module allocates is counted to the byte on the C runtime's heap: before the
    // module stayed loaded each visit lost 72 KB there (the C++ runtime's exception pool).
    constexpr size_t kHeapGrowthTolerance = 16 * 1024;
    // The commit charge moves in steps as wine's and Mesa's allocators grow (measured up to
    // 1.4 MB between two visits, then flat); what an editor holds is larger (its backing
    // surface alone is 2.3 MB), so a visit that kept it would still show.
    constexpr SIZE_T kPrivateGrowthTolerance = 4 * 1024 * 1024;

    const Vantle::Test::ConfigHome home;
    const Vantle::Test::Win32HostWindow host(1000, 700);
    ASSERT_NE(host.window, nullptr);
    ProcessFigures settled;
    for (int number = 1; number <= kVisits; ++number)
    {
        SCOPED_TRACE(number);
        ASSERT_NO_FATAL_FAILURE(visit(host.window));
        ASSERT_TRUE(comUntouched()) << "COM left initialised on the host's thread";
        // The first visits load the system's libraries for good and fill their caches.
        if (number == kWarmUp) settled = measure();
    }
    const ProcessFigures last = measure();
    std::printf("after visit %d and %d: handles %lu, %lu; windows %d, %d; GDI objects %lu, "
                "%lu; USER objects %lu, %lu; heap bytes %zu, %zu; private bytes %zu, %zu\n",
                kWarmUp, kVisits, settled.handles, last.handles, settled.windows, last.windows,
                settled.gdiObjects, last.gdiObjects, settled.userObjects, last.userObjects,
                settled.heapBytes, last.heapBytes, static_cast<size_t>(settled.privateBytes),
                static_cast<size_t>(last.privateBytes));
    EXPECT_EQ(last.handles, settled.handles);
    EXPECT_EQ(last.windows, settled.windows);
    EXPECT_EQ(last.gdiObjects, settled.gdiObjects);
    EXPECT_EQ(last.userObjects, settled.userObjects);
    EXPECT_LE(last.heapBytes, settled.heapBytes + kHeapGrowthTolerance);
    EXPECT_LE(last.privateBytes, settled.privateBytes + kPrivateGrowthTolerance);
}

namespace
{

namespace fs = std::filesystem;

// Stands in for the user's browser: .html files open with the recorder program
// (open_recorder.cpp), which appends the path it is given to a log. Only this process sees
// that association, through its own view of the class registry; the prefix keeps its own.
// While it stands the process finds no other class, COM's included (WIC's decoders, say):
// make it once the editor is open.
class PageOpenerStandIn
{
public:
    // log: a file in an existing folder.
    explicit PageOpenerStandIn(fs::path logFile)
        : log(std::move(logFile))
    {
        RegCreateKeyExW(HKEY_CURRENT_USER, kClasses, 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &classes, nullptr);
        setText(L".html", L"VantleTest.Page");
        setText(L"VantleTest.Page\\shell\\open\\command",
                L"\"" + Vantle::Test::widePath(VANTLE_OPEN_RECORDER) + L"\" \"" + log.wstring() +
                    L"\" \"%1\"");
        RegOverridePredefKey(HKEY_CLASSES_ROOT, classes);
    }
    ~PageOpenerStandIn()
    {
        RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
        RegCloseKey(classes);
        RegDeleteTreeW(HKEY_CURRENT_USER, kClasses);
    }
    PageOpenerStandIn(const PageOpenerStandIn&) = delete;
    PageOpenerStandIn& operator=(const PageOpenerStandIn&) = delete;

    // The paths opened so far, waiting up to waitMs for count of them: the shell starts the
    // opener apart from the caller.
    std::vector<fs::path> opened(size_t count, int waitMs = 10000) const
    {
        std::vector<fs::path> paths;
        for (int waited = 0; waited <= waitMs; waited += 50)
        {
            paths.clear();
            const std::string text = Vantle::Test::readFile(log);
            for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
                 start = end + 1)
                paths.emplace_back(std::u8string(text.begin() + start, text.begin() + end));
            if (paths.size() >= count) break;
            Sleep(50);
        }
        return paths;
    }

private:
    static constexpr const wchar_t* kClasses = L"Software\\Vantle test classes";

    // Volatile, as a volatile key's subkeys must be: gone with the session whatever happens.
    void setText(const wchar_t* subKey, const std::wstring& text)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExW(classes, subKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    const fs::path log;
    HKEY classes = nullptr;
};

// Chooses the product menu's "Third-party Licenses..." as a user does: a click opens the menu
// (its button sits at 876, 12 in the header, 32 x 24), three steps down from the first entry
// and Return choose the fourth.
void chooseLicencesFromTheProductMenu(HWND editor)
{
    const LPARAM menu = MAKELPARAM(892, 24);
    SendMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, menu);
    SendMessageW(editor, WM_LBUTTONUP, 0, menu);
    for (int step = 0; step < 3; ++step)
        SendMessageW(editor, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
}

// The page as an installer puts it under Program Files, for the life of the object. The shell
// opens only a file that exists.
class InstalledLicencePage
{
public:
    InstalledLicencePage()
    {
        fs::create_directories(path.parent_path());
        fs::copy_file(fs::path(VANTLE_LICENSE_PAGE), path, fs::copy_options::overwrite_existing);
    }
    ~InstalledLicencePage()
    {
        std::error_code ignored;
        fs::remove_all(makerFolder(), ignored);
    }
    InstalledLicencePage(const InstalledLicencePage&) = delete;
    InstalledLicencePage& operator=(const InstalledLicencePage&) = delete;

    const fs::path path = makerFolder() / "Vantle" / "license" / "third-party_licenses.html";

private:
    static fs::path makerFolder()
    {
        const wchar_t* programFiles = _wgetenv(L"ProgramFiles");
        return fs::path(programFiles ? programFiles : L"") / "Tolvek";
    }
};

} // namespace

TEST(WindowsModuleEditor, TheProductMenuOpensTheLicencePageOfTheBundleWhereverItIs)
{
    struct Case
    {
        const char* name;
        bool bundleHasPage;
    };
    const Case cases[] = {{"bundle_with_its_page", true}, {"bundle_without_a_page", false}};
    const Vantle::Test::ConfigHome home;
    const InstalledLicencePage installed;
    const Vantle::Test::Win32HostWindow host(1000, 700);
    ASSERT_NE(host.window, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Under a folder no ANSI code page can name: the DLL's own path, the page's and the
        // shell's argument all have to stay UTF-16.
        const fs::path bundle = home.root / Vantle::Test::kNonAsciiFolder / c.name / "Vantle.vst3";
        const fs::path copy = Vantle::Test::copyBundle(bundle, c.bundleHasPage);
        LoadedBundle module(Vantle::Test::utf8Path(copy));
        ASSERT_TRUE(module.load()) << Vantle::Test::loadError();
        ASSERT_TRUE(module.enter());
        {
            const Vantle::Test::BundleEditor editor(module);
            const IPtr<IPlugView>& view = editor.view;
            ASSERT_TRUE(view);
            ASSERT_EQ(view->attached(host.window, kPlatformTypeHWND), kResultTrue);
            std::vector<fs::path> opened;
            {
                const PageOpenerStandIn opener(home.root / (std::string(c.name) + ".opened"));
                chooseLicencesFromTheProductMenu(host.firstChild());
                opened = opener.opened(1);
            }
            ASSERT_EQ(opened.size(), 1u);
            // The bundle's own page comes first; the installed one when the bundle has none.
            const fs::path expected =
                c.bundleHasPage ? Vantle::Test::licensePageOf(bundle) : installed.path;
            EXPECT_TRUE(fs::is_regular_file(opened[0])) << opened[0];
            EXPECT_TRUE(fs::equivalent(opened[0], expected)) << opened[0];
            EXPECT_EQ(view->removed(), kResultTrue);
            pumpMessages();
        }
        EXPECT_TRUE(module.exit());
    }
}
