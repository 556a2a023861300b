#pragma once

// What a processor is bound with: its component and the pins it declares.
// The framework passes an empty pin list; a module with pins puts its own
// list in before it calls the base bind.

#include "audiocore/connection/pin_descriptor.h"

#include <memory>
#include <vector>

namespace Tolvek::AudioCore
{

class Component;

struct ProcessorBinding
{
    std::shared_ptr<Component> component;
    std::vector<Connection::PinDescriptor> pins;
};

} // namespace Tolvek::AudioCore
