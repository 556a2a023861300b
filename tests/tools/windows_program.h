#pragma once

// Starts a built program as Windows starts one, with a UTF-16 command line, and waits for it:
// for the tests that hand the tools paths no ANSI code page holds.

#include <filesystem>
#include <string>

#include <windows.h>

namespace Vantle::Test
{

inline std::filesystem::path pathFromUtf8(const char* text)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text)));
}

// One argument, quoted, after a space.
inline std::wstring quoted(const std::filesystem::path& path)
{
    return L" \"" + path.wstring() + L"\"";
}

// The program's exit code, or -1 when it could not be started or did not end within two
// minutes.
inline long runProgram(const std::filesystem::path& program, const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0 &&
                       GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended ? static_cast<long>(code) : -1;
}

} // namespace Vantle::Test
