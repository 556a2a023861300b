/*
 * Holds one registry per process that maps module names to creators, with access guarded by a
 * mutex. create copies the creator out under the lock and calls it only after the lock is
 * released, so a slow creation never blocks add or other lookups. The copied shared_ptr keeps the
 * creator alive even if add replaces its entry in the meantime.
 */
#include "audiocore/component_registry.h"

#include "audiocore/component.h"
#include "audiocore/parameter_setup.h"

#include <utility>

namespace Tolvek::AudioCore
{

ComponentRegistry& ComponentRegistry::instance()
{
    // Initialisation of a function-local static is thread-safe, so concurrent first calls still
    // produce one registry.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(std::string name, std::shared_ptr<IComponentCreator> creator)
{
    const std::lock_guard lock(mutex);
    creators.insert_or_assign(std::move(name), std::move(creator));
}

std::shared_ptr<Component> ComponentRegistry::create(std::string name, int32_t id,
                                                     const Parameter::ParameterTable& table) const
{
    std::shared_ptr<IComponentCreator> creator;
    {
        const std::lock_guard lock(mutex);
        const auto entry = creators.find(name);
        if (entry == creators.end()) return {};
        creator = entry->second;
    }
    // A null creator stored through add yields an empty result, just like an unknown name.
    if (!creator) return {};
    return creator->create(id, makeParameterSetups(table));
}

std::size_t ComponentRegistry::size() const
{
    const std::lock_guard lock(mutex);
    return creators.size();
}

} // namespace Tolvek::AudioCore
