#include "vst/platform_helpers.h"

#include <climits>
#include <string>

#include <windows.h>
// After windows.h, which these headers assume.
#include <knownfolders.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace PluginBase
{
namespace
{

constexpr DWORD kModuleFromAddress =
    GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;

// The system boundary: Windows' own conversions, which replace what is not valid (bytes
// that are not UTF-8, unpaired surrogates) with U+FFFD instead of failing.
std::wstring toWide(std::string_view text)
{
    if (text.empty() || text.size() > std::size_t(INT_MAX)) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string fromWide(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string narrow(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back(); // the terminating NUL the count included
    return narrow;
}

} // namespace

std::string getKnownFolder(const _GUID& id)
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path);
    std::string folder;
    // The buffer is the caller's to free even when the call failed.
    if (SUCCEEDED(result) && path != nullptr)
    {
        try
        {
            folder = fromWide(path);
        }
        catch (...)
        {
            CoTaskMemFree(path);
            throw;
        }
    }
    CoTaskMemFree(path);
    return folder;
}

void openWithShell(const std::string& text)
{
    // An embedded NUL would silently open a shorter text than asked for.
    if (text.empty() || text.find('\0') != std::string::npos) return;
    const std::wstring file = toWide(text);
    // No command line is built: the text is the one file argument.
    ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

std::string getRoamingAppDataFolder()
{
    return getKnownFolder(FOLDERID_RoamingAppData);
}

std::string getProgramFilesFolder()
{
    return getKnownFolder(FOLDERID_ProgramFiles);
}

bool createNewFile(const std::string& path, std::string_view bytes)
{
    // CREATE_NEW fails when anything of that name exists, atomically.
    const HANDLE file = CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    std::string_view rest = bytes;
    while (written && !rest.empty())
    {
        const DWORD chunk = rest.size() > 0x40000000u ? 0x40000000u : DWORD(rest.size());
        DWORD done = 0;
        written = WriteFile(file, rest.data(), chunk, &done, nullptr) && done == chunk;
        rest.remove_prefix(done);
    }
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed)
    {
        DeleteFileW(toWide(path).c_str());
        return false;
    }
    return true;
}

ModuleHandle getModuleHandle() noexcept
{
    // The address of a function of this module names the plug-in, not the host.
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(kModuleFromAddress,
                            reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&getModuleHandle)),
                            &module))
        return nullptr;
    return module;
}

std::string getModuleFilePath()
{
    const auto module = static_cast<HMODULE>(getModuleHandle());
    if (module == nullptr) return {};
    // A path longer than the buffer comes back cut: try again with room for the longest.
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (length == 0) return {};
        if (length < path.size())
        {
            path.resize(length);
            return fromWide(path.c_str());
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

DataResource loadDataResource(std::string_view name) noexcept
{
    const auto module = static_cast<HMODULE>(getModuleHandle());
    // A NUL inside the name would look up a shorter name than asked for.
    if (module == nullptr || name.empty() || name.find('\0') != std::string_view::npos) return {};
    std::wstring wideName;
    try
    {
        wideName = toWide(name);
    }
    catch (...)
    {
        return {};
    }
    // FindResourceW compares names without regard to case.
    const HRSRC resource = FindResourceW(module, wideName.c_str(), L"DATA");
    if (resource == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module, resource);
    if (loaded == nullptr) return {};
    const void* data = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    if (data == nullptr) return {};
    return {static_cast<const std::uint8_t*>(data), std::uint32_t{size}};
}

} // namespace PluginBase
