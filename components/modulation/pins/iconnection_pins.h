#pragma once

// The pin registries of one voice, as the modulation slots see them: a
// lookup by pin id ((pin index << 16) | module id) and direction (1 source,
// 0 target). Used at note-on on the audio thread; a lookup never allocates
// and never creates a pin.

#include "audiocore/connection/ipin.h"

#include <cstdint>
#include <memory>

namespace Tolvek::Components::Modulation
{

class IConnectionPins
{
public:
    // Empty when no pin of that id and direction exists (pin id 0 never does).
    virtual std::shared_ptr<AudioCore::Connection::IPin>
    getPin(int32_t pinId, int32_t direction) const noexcept = 0;

protected:
    ~IConnectionPins() = default;
};

} // namespace Tolvek::Components::Modulation
