#include "vst/module_init.h"

#include <utility>

namespace VstImpl
{

// On the heap, not in the registering object: registrations in other translation units are
// linked while static objects are still being constructed, and must not touch each other.
struct ModuleInitEntry::Node
{
    ModuleInitFunction function;
    ModuleInitPriority priority;
    Node** list;
    Node* next = nullptr;
};

namespace
{

// Plain pointers, constant-initialized: usable before the registrations in other translation
// units are constructed and after they are destroyed.
constinit ModuleInitEntry::Node* initializers = nullptr;
constinit ModuleInitEntry::Node* terminators = nullptr;

bool run(const ModuleInitEntry::Node* list) noexcept
{
    try
    {
        for (const ModuleInitEntry::Node* node = list; node; node = node->next)
            node->function();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace

ModuleInitEntry::ModuleInitEntry(Node*& list, ModuleInitFunction function,
                                 ModuleInitPriority priority)
{
    if (!function) return;
    node = new Node{std::move(function), priority, &list};
    // Equal priorities keep the order of registration.
    Node** link = &list;
    while (*link && (*link)->priority <= priority)
        link = &(*link)->next;
    node->next = *link;
    *link = node;
}

ModuleInitEntry::~ModuleInitEntry()
{
    if (!node) return;
    for (Node** link = node->list; *link; link = &(*link)->next)
        if (*link == node)
        {
            *link = node->next;
            break;
        }
    delete node;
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
    return run(initializers);
}

bool runModuleTerminators() noexcept
{
    return run(terminators);
}

} // namespace VstImpl
