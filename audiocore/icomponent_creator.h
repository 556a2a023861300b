#pragma once

// Creates one initialised module component by id and parameter setups. [ui]

#include "audiocore/parameter_setup.h"

#include <cstdint>
#include <memory>

namespace Tolvek::AudioCore
{

class Component;

class IComponentCreator
{
public:
    virtual std::shared_ptr<Component> create(int32_t id, const ParameterSetups& setups) = 0;

protected:
    // Creators are owned through shared pointers to their concrete type.
    ~IComponentCreator() = default;
};

} // namespace Tolvek::AudioCore
