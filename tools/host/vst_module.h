#pragma once

// A VST3 module loaded as a host loads one. Linux: dlopen with local binding, ModuleEntry with
// the library handle, GetPluginFactory; and taken down in reverse: the factory released,
// ModuleExit, dlclose. Windows: LoadLibraryW, InitDll, GetPluginFactory; then ExitDll and
// FreeLibrary. Every instance made from the factory must be gone before the module is
// destroyed. [ui]

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <memory>
#include <optional>
#include <string>

namespace Vantle::Host
{

class VstModule
{
public:
    // The module file or the bundle folder that holds it (see findModuleFile). Null with a
    // message in error when there is no loadable VST3 module.
    static std::unique_ptr<VstModule> load(const std::string& path, std::string& error);
    ~VstModule();
    VstModule(const VstModule&) = delete;
    VstModule& operator=(const VstModule&) = delete;

    Steinberg::IPluginFactory& factory() const { return *pluginFactory; }
    // The first class of that category ("Audio Module Class", ...).
    std::optional<Steinberg::PClassInfo> findClass(const char* category) const;

private:
    VstModule() = default;

    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
};

} // namespace Vantle::Host
