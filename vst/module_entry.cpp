#include "vst/module_entry.h"

#include "vst/module_init.h"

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
