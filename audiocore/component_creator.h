#pragma once

// Stateless creator for one component type T (a GenericComponent or a type
// derived from one): make_shared, so the component's weak self reference is
// set, then init with id and setups. [ui]

#include "audiocore/component.h"
#include "audiocore/icomponent_creator.h"

#include <memory>

namespace Tolvek::AudioCore
{

template <typename T>
class ComponentCreator final : public IComponentCreator
{
public:
    std::shared_ptr<Component> create(int32_t id, const ParameterSetups& setups) override
    {
        auto component = std::make_shared<T>();
        component->init(id, setups);
        return component;
    }
};

} // namespace Tolvek::AudioCore
