#pragma once

// Process-wide map from module type name ("Filter", "VoiceMaster") to the
// creator of its component. Each product root registers its creators when
// it is constructed and builds its graph from them. [ui]

#include "audiocore/icomponent_creator.h"
#include "parameter/parameter_spec.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Tolvek::AudioCore
{

class Component;

class ComponentRegistry
{
public:
    // Created empty on first use; lives until the module is unloaded.
    static ComponentRegistry& instance();

    // An existing entry of that name is replaced.
    void add(std::string name, std::shared_ptr<IComponentCreator> creator);

    // The named module, initialised with id and the table's setups; empty
    // for a name that is not registered (names match byte for byte).
    std::shared_ptr<Component> create(std::string name, int32_t id,
                                      const Parameter::ParameterTable& table) const;

    std::size_t size() const;

private:
    // Hosts may initialise two instances on different threads at once.
    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<IComponentCreator>> creators;
};

} // namespace Tolvek::AudioCore
