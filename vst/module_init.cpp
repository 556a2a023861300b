#include "vst/module_init.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace VstImpl
{

namespace
{

struct Entry
{
    ModuleInitFunction function;
    ModuleInitPriority priority;
};

using EntryList = std::vector<Entry>;

// Built on first use: registrations come from static objects in other
// translation units whose construction order is unspecified.
EntryList& initializers()
{
    static EntryList list;
    return list;
}

EntryList& terminators()
{
    static EntryList list;
    return list;
}

void add(EntryList& list, ModuleInitFunction function, ModuleInitPriority priority)
{
    if (function) list.push_back({std::move(function), priority});
}

bool run(EntryList& list) noexcept
{
    try
    {
        std::stable_sort(list.begin(), list.end(),
                         [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
        for (const Entry& entry : list)
            entry.function();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

ModuleInitializer::ModuleInitializer(ModuleInitFunction function, ModuleInitPriority priority)
{
    add(initializers(), std::move(function), priority);
}

ModuleTerminator::ModuleTerminator(ModuleInitFunction function, ModuleInitPriority priority)
{
    add(terminators(), std::move(function), priority);
}

bool runModuleInitializers() noexcept
{
    return run(initializers());
}

bool runModuleTerminators() noexcept
{
    return run(terminators());
}

} // namespace VstImpl
