#pragma once

// The operating-system services the plug-in layer and the editor use outside
// the GUI toolkit. Texts are UTF-8 in narrow strings; UTF-16 appears only
// where the host or the system wants it. The functions keep no state and may
// run on any thread (in practice the host's UI thread). Nothing throws
// except std::bad_alloc. The portable ones live in platform_helpers.cpp, the
// system calls in one platform_helpers_<system>.cpp per system; the text and
// path conversions, which the tools share, in utf8_text.h.

#include "vst/utf8_text.h"

#include <cstdint>
#include <string>
#include <string_view>

#if defined(_WIN32)
struct _GUID; // GUID and KNOWNFOLDERID of the Windows headers
#endif

namespace PluginBase
{

struct DataResource
{
    const std::uint8_t* data = nullptr; // owned by the module, valid while it is loaded
    std::uint32_t size = 0;
};

// Opaque identity of the loaded module that holds this code (not the host).
using ModuleHandle = void*;

// Opens a web address or a file with the user's default handler. The text
// reaches the handler as one argument and is never seen by a shell, so no
// text can run a command. Returns at once; failures are not reported.
// Windows: ShellExecuteW with the verb "open".
void openWithShell(const std::string& text);

// The per-user folder for settings, created when missing; empty when the
// system cannot name one. Linux: $XDG_CONFIG_HOME when set and absolute,
// else the home folder's ".config". Windows: the roaming application-data
// known folder.
std::string getRoamingAppDataFolder();

#if defined(_WIN32)
// The known folder of that id (FOLDERID_...), created when missing; empty when
// Windows cannot supply it.
std::string getKnownFolder(const _GUID& id);
#endif

// Where programs install their shared files (licences and the like).
// Linux: "/opt", whose layout is /opt/<maker>/<product>. Windows: the
// program-files known folder; empty when the system cannot name it.
std::string getProgramFilesFolder();

// Where an installer puts the product's shared files (its licences, say):
// <program files>/<maker>/<product>; relative when the system names no
// program-files folder.
std::string getProductFilesFolder(std::string_view maker, std::string_view product);

// The file this module was loaded from; empty when the system cannot tell.
// Linux: dladdr of an address inside the module; Windows: GetModuleFileNameW
// of its HMODULE.
std::string getModuleFilePath();

// The Resources folder of the VST3 bundle this module was loaded from
// (<bundle>/Contents/Resources beside <bundle>/Contents/<platform>/<module>),
// so a bundle copied anywhere finds its own files; empty when the module sits
// in no bundle's Contents folder.
std::string getBundleResourcesFolder();

// Creates the file holding bytes, only when nothing of that name exists: the
// test and the creation are one step, so an instance starting at the same
// moment never truncates a copy another one is writing. A copy that could not
// be written whole is removed, so a later start tries again. True when this
// call wrote the file; the folder must exist.
bool createNewFile(const std::string& path, std::string_view bytes);

// Each byte through the "C" locale's tolower: only A..Z change, so UTF-8
// survives whatever locale the host has set.
std::string toLower(std::string_view text);

// Linux: the load address of this module; Windows: its HMODULE.
ModuleHandle getModuleHandle() noexcept;

// A resource compiled into this module, found by name without regard to
// case; {nullptr, 0} when no resource has that name. Windows: a "DATA"
// resource of the module's resource section.
DataResource loadDataResource(std::string_view name) noexcept;

} // namespace PluginBase
