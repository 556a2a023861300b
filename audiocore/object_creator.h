#pragma once

// Creates one module processor of type P, already bound. A component type
// GenericComponent<ObjectCreator<P>> is all a module needs to declare. [ui]

#include "audiocore/processor_binding.h"

#include <memory>
#include <utility>

namespace Tolvek::AudioCore
{

template <typename P>
struct ObjectCreator
{
    static std::shared_ptr<P> create(ProcessorBinding binding)
    {
        auto processor = std::make_shared<P>();
        processor->bind(std::move(binding));
        return processor;
    }
};

} // namespace Tolvek::AudioCore
