#pragma once

// The component every module is made from. X creates the module's processor:
// ObjectCreator<P> for an ordinary module, or a processor class that brings
// its own static createShared (or create) taking a ProcessorBinding.

#include "audiocore/component.h"
#include "audiocore/object_creator.h"
#include "audiocore/processor.h"

#include <cstdint>
#include <memory>

namespace Tolvek::AudioCore
{

template <typename X>
class GenericComponent : public Component
{
public:
    std::shared_ptr<Processor> createProcessor() override
    {
        ProcessorBinding binding{shared_from_this(), {}};
        if constexpr (requires { X::createShared(std::move(binding)); })
            return X::createShared(std::move(binding));
        else
            return X::create(std::move(binding));
    }

    // Parameters exist and hold their defaults from here on. [ui]
    virtual bool init(int32_t componentId, const ParameterSetups& parameterSetups)
    {
        setParameters(parameterSetups);
        return build(componentId);
    }
};

} // namespace Tolvek::AudioCore
