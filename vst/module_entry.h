#pragma once

// The host's entry into and exit from the module. Hosts may enter several
// times; only the first entry runs the module initializers and only the
// matching last exit runs the terminators (module_init.h). The product's
// exports forward here, on Linux:
//
//   extern "C" SMTG_EXPORT_SYMBOL bool ModuleEntry(void* handle)
//   { return VstImpl::moduleEntry(handle); }
//   extern "C" SMTG_EXPORT_SYMBOL bool ModuleExit() { return VstImpl::moduleExit(); }
//
// and on Windows from InitDll / ExitDll / DllMain (initDll, exitDll,
// setDllInstance below). [ui] Serialised internally.

#include "pluginterfaces/base/fplatform.h"

namespace VstImpl
{

// handle: the platform's handle of the loaded module, kept while entered.
// False when an initializer failed.
bool moduleEntry(void* handle) noexcept;
// False when called more often than moduleEntry or when a terminator failed.
bool moduleExit() noexcept;

// The handle given to the first moduleEntry; null while not entered.
void* platformModuleHandle() noexcept;

#if SMTG_OS_WINDOWS
// DllMain (DLL_PROCESS_ATTACH) passes the module's HINSTANCE here; InitDll
// then enters the module with it.
void setDllInstance(void* instance) noexcept;
bool initDll() noexcept;
bool exitDll() noexcept;
#endif

} // namespace VstImpl
