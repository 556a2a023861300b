#include "vst/module_entry.h"

#include "vst/module_init.h"

#include "base/source/updatehandler.h"

#include <atomic>
#include <mutex>

namespace VstImpl
{

namespace
{

// Held while the lists run, so a second entry waits until the first is done.
std::mutex entryMutex;
int entryCount = 0;
// Atomic rather than locked: initializers ask for the handle while the
// entry still holds the mutex.
std::atomic<void*> moduleHandle{nullptr};

#if SMTG_OS_WINDOWS
std::atomic<void*> dllInstance{nullptr};
#endif

// The SDK's update handler (FObject dependents and deferred updates) is a
// singleton that each edit controller's constructor asks for and the first
// one creates; that creation is unguarded against a second controller built
// on another thread. Made here, before the host can create anything, every
// later ask only reads it. The SDK releases its singletons itself when the
// module is unloaded; releasing this one at exit would leave the SDK's own
// pointer to it dangling for a host that enters the module again.
const ModuleInitializer updateHandlerStartUp([] { Steinberg::UpdateHandler::instance(); }, 0);

} // namespace

bool moduleEntry(void* handle) noexcept
{
    std::lock_guard lock(entryMutex);
    if (++entryCount > 1) return true;
    moduleHandle = handle;
    return runModuleInitializers();
}

bool moduleExit() noexcept
{
    std::lock_guard lock(entryMutex);
    if (entryCount == 0) return false;
    if (--entryCount > 0) return true;
    // Terminators may still need the handle to release what they set up.
    const bool done = runModuleTerminators();
    moduleHandle = nullptr;
    return done;
}

void* platformModuleHandle() noexcept
{
    return moduleHandle.load();
}

#if SMTG_OS_WINDOWS
void setDllInstance(void* instance) noexcept
{
    dllInstance.store(instance);
}

bool initDll() noexcept
{
    return moduleEntry(dllInstance.load());
}

bool exitDll() noexcept
{
    return moduleExit();
}
#endif

} // namespace VstImpl
