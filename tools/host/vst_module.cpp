/*
 * Loads a VST3 module with loader helpers chosen at compile time for Windows or other systems.
 * load finds the file through findModuleFile, opens the library and requires the entry, exit and
 * factory symbols. It then calls the entry and takes the factory. The destructor undoes these
 * steps in reverse, and the entered flag makes the exit call happen only after a successful entry.
 * Each early return in load destroys the partly built module through its unique_ptr, so an opened
 * library is still closed.
 */
#include "tools/host/vst_module.h"

#include "tools/host/module_path.h"

#include "vst/utf8_text.h"

#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace Steinberg;

namespace Vantle::Host
{

namespace
{

using GetPluginFactoryProc = IPluginFactory*(PLUGIN_API*)();
using ModuleExitProc = bool (*)();

#if defined(_WIN32)
using ModuleEntryProc = bool (*)();
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";

void* openLibrary(const std::string& file)
{
    return LoadLibraryW(PluginBase::pathFromUtf8(file).c_str());
}

void* findSymbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeLibrary(void* handle)
{
    FreeLibrary(static_cast<HMODULE>(handle));
}

// The Windows entry takes no argument; the handle is ignored so load can make the same call on
// both platforms.
bool enterModule(ModuleEntryProc entry, void*)
{
    return entry();
}

std::string dlError()
{
    return "Windows error " + std::to_string(GetLastError());
}
#else
using ModuleEntryProc = bool (*)(void*);
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";

void* openLibrary(const std::string& file)
{
    // dlopen searches the library path for a bare name; a host loads only the file it names.
    const std::string named = file.find('/') == std::string::npos ? "./" + file : file;
    // A name without '/' gets "./" in front, so "Vantle.so" opens as "./Vantle.so". RTLD_LOCAL
    // keeps the module's symbols out of the global namespace, and RTLD_LAZY binds functions on
    // their first call.
    return dlopen(named.c_str(), RTLD_LAZY | RTLD_LOCAL);
}

void* findSymbol(void* handle, const char* name)
{
    return dlsym(handle, name);
}

void closeLibrary(void* handle)
{
    dlclose(handle);
}

bool enterModule(ModuleEntryProc entry, void* handle)
{
    return entry(handle);
}

std::string dlError()
{
    // dlerror returns null when no error has happened since its last call.
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}
#endif

} // namespace

std::unique_ptr<VstModule> VstModule::load(const std::string& path, std::string& error)
{
    // findModuleFile returns an empty path on failure and has already filled error.
    const std::string found = findModuleFile(path, kHostBundle, error);
    if (found.empty()) return nullptr;
    // new is used because the constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<VstModule> module(new VstModule);
    module->handle = openLibrary(found);
    if (!module->handle)
    {
        error = "cannot load '" + path + "': " + dlError();
        return nullptr;
    }
    auto entry = reinterpret_cast<ModuleEntryProc>(findSymbol(module->handle, kEntryName));
    auto getFactory =
        reinterpret_cast<GetPluginFactoryProc>(findSymbol(module->handle, "GetPluginFactory"));
    // The exit symbol is required here so the destructor can call it later.
    if (!entry || !getFactory || !findSymbol(module->handle, kExitName))
    {
        error = "'" + path + "' is not a VST3 module (" + kEntryName + ", " + kExitName +
                " or GetPluginFactory missing)";
        return nullptr;
    }
    if (!enterModule(entry, module->handle))
    {
        error = std::string(kEntryName) + " of '" + path + "' failed";
        return nullptr;
    }
    // entered is set before the factory is checked, so a module that returns no factory still gets
    // its exit call.
    module->entered = true;
    // owned adopts the reference that GetPluginFactory returns without adding another.
    module->pluginFactory = owned(getFactory());
    if (!module->pluginFactory)
    {
        error = "GetPluginFactory of '" + path + "' returned no factory";
        return nullptr;
    }
    return module;
}

VstModule::~VstModule()
{
    // The factory is released first, while the module's code is still loaded for its release call
    // to run.
    pluginFactory = nullptr;
    if (entered)
    {
        if (auto exit = reinterpret_cast<ModuleExitProc>(findSymbol(handle, kExitName))) exit();
    }
    if (handle) closeLibrary(handle);
}

std::optional<PClassInfo> VstModule::findClass(const char* category) const
{
    const int32 count = pluginFactory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        // A class whose getClassInfo call fails is skipped. strncmp compares at most kCategorySize
        // characters, the size of the category field.
        PClassInfo info{};
        if (pluginFactory->getClassInfo(i, &info) == kResultOk &&
            std::strncmp(info.category, category, PClassInfo::kCategorySize) == 0)
            return info;
    }
    return std::nullopt;
}

} // namespace Vantle::Host
