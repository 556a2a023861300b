#pragma once

// The built VST3 bundle (or a copy of its module elsewhere), loaded as a host
// loads it: on Linux dlopen, then the module's ModuleEntry and GetPluginFactory;
// on Windows LoadLibraryW, then InitDll and GetPluginFactory; and taken down in
// the reverse order. The test executable links nothing of the plug-in, so all
// it reaches goes through the module's exports and the VST3 interfaces.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#if defined(_WIN32)
// Without the OLE names (IConnectionPoint, ...) that clash with the SDK's in tests that use
// its namespaces, and without the min and max macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#ifndef VANTLE_VST3_MODULE_PATH
#error "VANTLE_VST3_MODULE_PATH must name the built module"
#endif

namespace Vantle::Test
{

inline constexpr const char* kModulePath = VANTLE_VST3_MODULE_PATH;

using GetPluginFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
#if defined(_WIN32)
using ModuleEntryProc = bool (*)();
inline constexpr const char* kModuleEntryName = "InitDll";
inline constexpr const char* kModuleExitName = "ExitDll";

// A UTF-8 path as Windows' wide calls take it.
inline std::wstring widePath(const std::string& path)
{
    std::wstring wide;
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    if (size > 0)
    {
        wide.resize(std::size_t(size));
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
        wide.pop_back();
    }
    return wide;
}

inline std::wstring modulePathWide()
{
    return widePath(kModulePath);
}
#else
using ModuleEntryProc = bool (*)(void*);
inline constexpr const char* kModuleEntryName = "ModuleEntry";
inline constexpr const char* kModuleExitName = "ModuleExit";
#endif
using ModuleExitProc = bool (*)();

class LoadedBundle
{
public:
    // path: the module file, UTF-8.
    explicit LoadedBundle(std::string path = kModulePath)
        : path(std::move(path))
    {
    }
    // Leaves the module as a host would: exit once for each entry, then close.
    ~LoadedBundle()
    {
        while (entries > 0)
            exit();
        close();
    }
    LoadedBundle(const LoadedBundle&) = delete;
    LoadedBundle& operator=(const LoadedBundle&) = delete;

    // Local binding, as hosts load plug-ins: nothing of ours can satisfy the
    // module's symbols, nor the module's ours.
    bool load()
    {
#if defined(_WIN32)
        handle = LoadLibraryW(widePath(path).c_str());
#else
        handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
#endif
        if (!handle) return false;
        getFactory = reinterpret_cast<GetPluginFactoryProc>(symbol("GetPluginFactory"));
        moduleEntry = reinterpret_cast<ModuleEntryProc>(symbol(kModuleEntryName));
        moduleExit = reinterpret_cast<ModuleExitProc>(symbol(kModuleExitName));
        return getFactory && moduleEntry && moduleExit;
    }

    bool enter()
    {
#if defined(_WIN32)
        const bool entered = moduleEntry();
#else
        const bool entered = moduleEntry(handle);
#endif
        if (entered) ++entries;
        return entered;
    }

    bool exit()
    {
        if (entries > 0) --entries;
        return moduleExit();
    }

    // True when the system took the reference back. The module itself stays
    // loaded until the process ends (isLoaded): it pins itself when it loads.
    bool close()
    {
        if (!handle) return true;
#if defined(_WIN32)
        const bool closed = FreeLibrary(static_cast<HMODULE>(handle)) != 0;
#else
        const bool closed = dlclose(handle) == 0;
#endif
        handle = nullptr;
        getFactory = nullptr;
        moduleEntry = nullptr;
        moduleExit = nullptr;
        return closed;
    }

    // The factory with the reference GetPluginFactory handed over.
    Steinberg::IPtr<Steinberg::IPluginFactory> factory() const
    {
        return Steinberg::owned(getFactory());
    }

    void* symbol(const char* name) const
    {
#if defined(_WIN32)
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
        return dlsym(handle, name);
#endif
    }

    static bool isLoaded(const std::string& path = kModulePath)
    {
#if defined(_WIN32)
        return GetModuleHandleW(widePath(path).c_str()) != nullptr;
#else
        void* probe = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (!probe) return false;
        dlclose(probe);
        return true;
#endif
    }

    void* handle = nullptr;
    GetPluginFactoryProc getFactory = nullptr;
    ModuleEntryProc moduleEntry = nullptr;
    ModuleExitProc moduleExit = nullptr;

private:
    std::string path;
    int entries = 0;
};

inline std::string loadError()
{
#if defined(_WIN32)
    return "Windows error " + std::to_string(GetLastError());
#else
    const char* error = dlerror();
    return error ? error : "no dlerror";
#endif
}

// An instance of one of the factory's classes with the interface asked for,
// holding the one reference createInstance handed over; null when refused.
template <class Interface>
Steinberg::IPtr<Interface> createInstance(Steinberg::IPluginFactory& factory,
                                          const Steinberg::FUID& cid)
{
    Steinberg::TUID classId;
    Steinberg::TUID interfaceId;
    cid.toTUID(classId);
    Interface::iid.toTUID(interfaceId);
    void* object = nullptr;
    if (factory.createInstance(reinterpret_cast<Steinberg::FIDString>(classId),
                               reinterpret_cast<Steinberg::FIDString>(interfaceId),
                               &object) != Steinberg::kResultOk)
        return nullptr;
    return Steinberg::owned(static_cast<Interface*>(object));
}

} // namespace Vantle::Test
