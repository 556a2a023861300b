#include "tools/host/vst_module.h"

#include "tools/host/module_path.h"

#include <cstring>

#include <dlfcn.h>

using namespace Steinberg;

namespace Vantle::Host
{

namespace
{

using GetPluginFactoryProc = IPluginFactory*(PLUGIN_API*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

std::string dlError()
{
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}

} // namespace

std::unique_ptr<VstModule> VstModule::load(const std::string& path, std::string& error)
{
    const std::string found = findModuleFile(path, kHostBundle, error);
    if (found.empty()) return nullptr;
    // dlopen searches the library path for a bare name; a host loads only the file it names.
    const std::string file = found.find('/') == std::string::npos ? "./" + found : found;

    std::unique_ptr<VstModule> module(new VstModule);
    module->handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module->handle)
    {
        error = "cannot load '" + path + "': " + dlError();
        return nullptr;
    }
    auto entry = reinterpret_cast<ModuleEntryProc>(dlsym(module->handle, "ModuleEntry"));
    auto getFactory =
        reinterpret_cast<GetPluginFactoryProc>(dlsym(module->handle, "GetPluginFactory"));
    if (!entry || !getFactory || !dlsym(module->handle, "ModuleExit"))
    {
        error = "'" + path +
                "' is not a VST3 module (ModuleEntry, ModuleExit or "
                "GetPluginFactory missing)";
        return nullptr;
    }
    if (!entry(module->handle))
    {
        error = "ModuleEntry of '" + path + "' failed";
        return nullptr;
    }
    module->entered = true;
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
    pluginFactory = nullptr;
    if (entered)
    {
        if (auto exit = reinterpret_cast<ModuleExitProc>(dlsym(handle, "ModuleExit"))) exit();
    }
    if (handle) dlclose(handle);
}

std::optional<PClassInfo> VstModule::findClass(const char* category) const
{
    const int32 count = pluginFactory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        PClassInfo info{};
        if (pluginFactory->getClassInfo(i, &info) == kResultOk &&
            std::strncmp(info.category, category, PClassInfo::kCategorySize) == 0)
            return info;
    }
    return std::nullopt;
}

} // namespace Vantle::Host
