#pragma once

// A module's read of one of its target pins: the combined modulation of the pin object the
// matrix attached, or the pin's neutral value while nothing is attached. [audio] One virtual
// call, made once per run.

#include "audiocore/connection/dock.h"

#include <cstddef>

namespace Tolvek::Components
{

inline float targetValue(const AudioCore::Connection::Dock& dock, std::size_t pin,
                         float neutral) noexcept
{
    const AudioCore::Connection::IPin* connected =
        pin < dock.targetPins.size() ? dock.targetPins[pin] : nullptr;
    return connected ? connected->getValue() : neutral;
}

} // namespace Tolvek::Components
