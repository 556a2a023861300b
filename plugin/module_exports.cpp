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
    // InitDll asks for it. The module then stays loaded until the process ends: the
    // runtimes linked into it take from the process when they load and never give back (the
    // C++ runtime a 72 KB emergency exception pool from the C heap, the threads library a
    // thread handle and an event for each thread that used thread-local storage), so every
    // FreeLibrary and LoadLibraryW would lose them again. A later InitDll enters it afresh.
    BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
    {
        if (reason == DLL_PROCESS_ATTACH)
        {
            VstImpl::setDllInstance(instance);
            HMODULE pinned = nullptr;
            GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_PIN,
                               reinterpret_cast<LPCWSTR>(instance), &pinned);
        }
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
