// The module's exported C entry points, built into the VST3 bundle only: the
// static libraries stay free of exports so tests and tools can link them.
// Every other symbol of the bundle is hidden (module_exports.map).

#include "plugin/product_factory.h"
#include "vst/module_entry.h"
#include "vst/module_factory.h"

#include "pluginterfaces/base/fplatform.h"
#include "pluginterfaces/base/ipluginbase.h"

#if SMTG_OS_WINDOWS
#include <windows.h>
#endif

extern "C"
{

    // [ui] The module's one factory; see vst/module_factory.h for its lifetime.
    SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
        return VstImpl::getModuleFactory(Vantle::factoryInfo(), &Vantle::registerProductClasses);
    }

#if SMTG_OS_WINDOWS

    // The loader hands the module's instance handle over before the host's
    // InitDll asks for it.
    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
    {
        if (reason == DLL_PROCESS_ATTACH) VstImpl::setDllInstance(instance);
        return TRUE;
    }

    SMTG_EXPORT_SYMBOL bool InitDll()
    {
        return VstImpl::initDll();
    }

    SMTG_EXPORT_SYMBOL bool ExitDll()
    {
        return VstImpl::exitDll();
    }

#else

    // handle: what dlopen returned; kept while the module is entered.
    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* handle)
    {
        return VstImpl::moduleEntry(handle);
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        return VstImpl::moduleExit();
    }

#endif

} // extern "C"
