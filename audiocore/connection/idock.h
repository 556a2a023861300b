#pragma once

// What the modulation matrix sees of a processor's pins: their declarations
// and a place to attach the pin objects it creates for them. UI thread only.

#include "audiocore/connection/ipin.h"
#include "audiocore/connection/pin_descriptor.h"

#include <cstdint>

namespace Tolvek::AudioCore::Connection
{

class IDock
{
public:
    // Any non-zero direction counts as sources.
    virtual int32_t getPinCount(int32_t direction) const = 0;
    // The declaration with its pin field replaced by the full pin id.
    virtual PinDescriptor getPin(uint32_t index, int32_t direction) const = 0;
    // Direction 0 attaches a target, 1 a source; any other value is ignored.
    virtual void connect(uint32_t pinId, int32_t direction, IPin* pin) = 0;

protected:
    ~IDock() = default;
};

} // namespace Tolvek::AudioCore::Connection
