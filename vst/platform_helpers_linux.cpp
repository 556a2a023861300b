#include "vst/platform_helpers.h"
#include "vst/embedded_resources.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace PluginBase
{
namespace
{

constexpr const char* kOpener = "xdg-open";

bool isAbsolute(const char* path) noexcept
{
    return path != nullptr && path[0] == '/';
}

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); isAbsolute(home)) return home;
    // No usable $HOME (a host started by a service, say): ask the user database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        isAbsolute(found->pw_dir))
        return found->pw_dir;
    return {};
}

// Resolved before forking because the child may not allocate. Relative PATH
// entries are skipped: they would search the host's working folder.
std::string findOnPath(std::string_view program)
{
    const char* variable = std::getenv("PATH");
    std::string_view rest = variable && *variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    for (;;)
    {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty() && folder.front() == '/')
        {
            std::string candidate(folder);
            candidate += '/';
            candidate += program;
            struct stat info = {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

// Runs in the forked grandchild, so only async-signal-safe calls: the host's
// other threads (and any lock they held) did not come along.
[[noreturn]] void execOpener(const char* opener, char* const argv[]) noexcept
{
    // The opener and the program it starts must not inherit the host's
    // blocked or ignored signals, nor its open files, devices and sockets.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        sigaction(signalNumber, &byDefault, nullptr);
    close_range(3, ~0u, 0);
    execve(opener, argv, environ);
    _exit(127);
}

} // namespace

void openWithShell(const std::string& text)
{
    // An embedded NUL would silently open a shorter text than asked for.
    if (text.empty() || text.find('\0') != std::string::npos) return;
    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) return;

    // argv goes straight to execve: no shell ever parses the text.
    char* const argv[] = {const_cast<char*>(kOpener), const_cast<char*>(text.c_str()), nullptr};

    // Fork twice so the opener is adopted by init and reaped there: the host
    // gets no zombie and the UI thread waits only for the short-lived middle
    // process, never for the browser.
    const pid_t middle = fork();
    if (middle == 0)
    {
        const pid_t grandchild = fork();
        if (grandchild == 0) execOpener(opener.c_str(), argv);
        _exit(grandchild < 0 ? 1 : 0);
    }
    if (middle < 0) return;
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR)
    {
    }
}

std::string getRoamingAppDataFolder()
{
    std::filesystem::path folder;
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); isAbsolute(configHome))
        folder = configHome;
    else if (const std::string home = homeFolder(); !home.empty())
        folder = std::filesystem::path(home) / ".config";
    else
        return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return {};
    return folder.string();
}

bool createNewFile(const std::string& path, std::string_view bytes)
{
    // "x": fails when anything of that name exists, atomically.
    std::FILE* stream = std::fopen(path.c_str(), "wbx");
    if (stream == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    if (std::fclose(stream) != 0 || !written)
    {
        std::error_code error;
        std::filesystem::remove(path, error);
        return false;
    }
    return true;
}

std::string getProgramFilesFolder()
{
    return "/opt";
}

std::string getModuleFilePath()
{
    // A program's own name may come back relative (as it was started); a module's is the
    // path dlopen resolved.
    static const char anchor = 0;
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0 || !isAbsolute(info.dli_fname)) return {};
    return info.dli_fname;
}

ModuleHandle getModuleHandle() noexcept
{
    // Any address inside this module names it; a data object avoids the
    // function-to-object pointer cast.
    static const char anchor = 0;
    Dl_info info{};
    if (dladdr(&anchor, &info) == 0) return nullptr;
    return info.dli_fbase;
}

DataResource loadDataResource(std::string_view name) noexcept
{
    const EmbeddedResource* entry = findResource(embeddedResources(), name);
    if (entry == nullptr) return {};
    return {entry->data, entry->size};
}

} // namespace PluginBase
