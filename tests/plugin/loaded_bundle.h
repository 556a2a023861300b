#pragma once

// The built VST3 bundle, loaded as a Linux host loads it: dlopen, then the
// module's ModuleEntry and GetPluginFactory; and taken down in the reverse
// order. The test executable links nothing of the plug-in, so all it reaches
// goes through the module's exports and the VST3 interfaces.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <string>

#include <dlfcn.h>

#ifndef VANTLE_VST3_MODULE_PATH
#error "VANTLE_VST3_MODULE_PATH must name the built Vantle.so"
#endif

namespace Vantle::Test
{

inline constexpr const char* kModulePath = VANTLE_VST3_MODULE_PATH;

using GetPluginFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

class LoadedBundle
{
public:
    LoadedBundle() = default;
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
        handle = dlopen(kModulePath, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) return false;
        getFactory = reinterpret_cast<GetPluginFactoryProc>(dlsym(handle, "GetPluginFactory"));
        moduleEntry = reinterpret_cast<ModuleEntryProc>(dlsym(handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<ModuleExitProc>(dlsym(handle, "ModuleExit"));
        return getFactory && moduleEntry && moduleExit;
    }

    bool enter()
    {
        const bool entered = moduleEntry(handle);
        if (entered) ++entries;
        return entered;
    }

    bool exit()
    {
        if (entries > 0) --entries;
        return moduleExit();
    }

    // True when the module is gone from the process afterwards.
    bool close()
    {
        if (!handle) return true;
        const bool closed = dlclose(handle) == 0;
        handle = nullptr;
        getFactory = nullptr;
        moduleEntry = nullptr;
        moduleExit = nullptr;
        return closed && !isLoaded();
    }

    // The factory with the reference GetPluginFactory handed over.
    Steinberg::IPtr<Steinberg::IPluginFactory> factory() const
    {
        return Steinberg::owned(getFactory());
    }

    void* symbol(const char* name) const { return dlsym(handle, name); }

    static bool isLoaded()
    {
        void* probe = dlopen(kModulePath, RTLD_LAZY | RTLD_NOLOAD);
        if (!probe) return false;
        dlclose(probe);
        return true;
    }

    void* handle = nullptr;
    GetPluginFactoryProc getFactory = nullptr;
    ModuleEntryProc moduleEntry = nullptr;
    ModuleExitProc moduleExit = nullptr;

private:
    int entries = 0;
};

inline std::string loadError()
{
    const char* error = dlerror();
    return error ? error : "no dlerror";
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
