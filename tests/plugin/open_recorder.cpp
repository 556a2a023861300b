// Stands in for the user's browser in the Windows editor tests:
//   vantle_open_recorder LOG PATH
// appends PATH, as UTF-8, and a line break to LOG. Its arguments arrive as UTF-16, so a path
// no ANSI code page holds is recorded as the shell passed it.

#include <cstdio>
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) return 2;
    const int size = WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return 1;
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, text.data(), size, nullptr, nullptr);
    text.back() = '\n';
    std::FILE* log = _wfopen(argv[1], L"ab");
    if (!log) return 1;
    const bool written = std::fwrite(text.data(), 1, text.size(), log) == text.size();
    return std::fclose(log) == 0 && written ? 0 : 1;
}
