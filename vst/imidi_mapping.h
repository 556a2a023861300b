#pragma once

// A source of MIDI controller assignments, asked with the host's arguments.

#include <cstdint>

namespace PluginBase
{

class IMidiMapping
{
public:
    // True with `id` set to the tag when `controller` (0..129) is assigned;
    // false otherwise (and for controller numbers outside 0..129).
    virtual bool getMidiControllerAssignment(std::int32_t busIndex, std::int16_t channel,
                                             std::int16_t controller, std::int32_t& id) const = 0;
    virtual ~IMidiMapping() = default;
};

} // namespace PluginBase
