#pragma once

// Start-up and shut-down work that must run when the host enters the module
// (first ModuleEntry / InitDll) and leaves it (last ModuleExit / ExitDll),
// not at load time. A library registers it with a static object:
//
//   static VstImpl::ModuleInitializer startUp([] { ... });
//   static VstImpl::ModuleTerminator shutDown([] { ... });
//
// Lower priorities run first; equal priorities in registration order. A
// registration leaves its list when its object is destroyed, so a host that
// leaves the module from its own exit handlers, after the module's static
// objects are gone, runs nothing instead of freed work.
// [ui] Registration happens during static initialisation; the lists run
// from the module entry points only (module_entry.h).

#include <cstdint>
#include <functional>

namespace VstImpl
{

using ModuleInitFunction = std::function<void()>;
using ModuleInitPriority = std::uint32_t;

constexpr ModuleInitPriority kModuleInitDefaultPriority = 1000;

// One registration, in its list for as long as it exists.
class ModuleInitEntry
{
public:
    ModuleInitEntry(const ModuleInitEntry&) = delete;
    ModuleInitEntry& operator=(const ModuleInitEntry&) = delete;

    struct Node;

protected:
    ModuleInitEntry(Node*& list, ModuleInitFunction function, ModuleInitPriority priority);
    ~ModuleInitEntry();

private:
    Node* node = nullptr;
};

struct ModuleInitializer : ModuleInitEntry
{
    explicit ModuleInitializer(ModuleInitFunction function,
                               ModuleInitPriority priority = kModuleInitDefaultPriority);
};

struct ModuleTerminator : ModuleInitEntry
{
    explicit ModuleTerminator(ModuleInitFunction function,
                              ModuleInitPriority priority = kModuleInitDefaultPriority);
};

// Run every registered function in order. An exception stops the run and
// yields false; the functions after it do not run.
bool runModuleInitializers() noexcept;
bool runModuleTerminators() noexcept;

} // namespace VstImpl
