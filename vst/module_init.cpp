#include "vst/module_init.h"

#include <utility>

namespace VstImpl
{

namespace
{

// Plain pointers, constant-initialized: usable before the registrations in other translation
// units are constructed and after they are destroyed.
constinit ModuleInitEntry* initializers = nullptr;
constinit ModuleInitEntry* terminators = nullptr;

} // namespace

ModuleInitEntry::ModuleInitEntry(ModuleInitEntry*& list, ModuleInitFunction function,
                                 ModuleInitPriority priority)
    : list(list)
    , function(std::move(function))
    , priority(priority)
{
    if (!this->function) return;
    ModuleInitEntry** link = &list;
    while (*link && (*link)->priority <= priority)
        link = &(*link)->next;
    next = *link;
    *link = this;
}

ModuleInitEntry::~ModuleInitEntry()
{
    for (ModuleInitEntry** link = &list; *link; link = &(*link)->next)
        if (*link == this)
        {
            *link = next;
            return;
        }
}

bool runModuleInitList(ModuleInitEntry* list) noexcept
{
    try
    {
        for (ModuleInitEntry* entry = list; entry; entry = entry->next)
            entry->function();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

ModuleInitializer::ModuleInitializer(ModuleInitFunction function, ModuleInitPriority priority)
    : ModuleInitEntry(initializers, std::move(function), priority)
{
}

ModuleTerminator::ModuleTerminator(ModuleInitFunction function, ModuleInitPriority priority)
    : ModuleInitEntry(terminators, std::move(function), priority)
{
}

bool runModuleInitializers() noexcept
{
    return runModuleInitList(initializers);
}

bool runModuleTerminators() noexcept
{
    return runModuleInitList(terminators);
}

} // namespace VstImpl
