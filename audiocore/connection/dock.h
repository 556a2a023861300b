#pragma once

// A processor's declared pins and the pin objects the modulation matrix
// attached to them. Filled on the UI thread while the graph is built; the
// pointer arrays are read on the audio thread afterwards, indexed directly
// by pin index (an unconnected entry is null).

#include "audiocore/connection/idock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvek::AudioCore::Connection
{

class Dock : public IDock
{
public:
    // Room for a module's target pins before it declares any.
    static constexpr std::size_t kInitialTargetSlots = 16;

    Dock();

    int32_t getPinCount(int32_t direction) const override;
    // Throws std::out_of_range for an index at or beyond the count.
    PinDescriptor getPin(uint32_t index, int32_t direction) const override;
    // Throws std::out_of_range when pinId >> 16 is beyond the pin array.
    void connect(uint32_t pinId, int32_t direction, IPin* pin) override;

    // Appends each descriptor to sources or targets and sizes the pointer
    // arrays to the declared counts.
    void setPins(const std::vector<PinDescriptor>& pins, int32_t id);
    void addPin(const PinDescriptor& pin);

    std::vector<PinDescriptor> sources;
    std::vector<PinDescriptor> targets;
    std::vector<IPin*> targetPins;
    std::vector<IPin*> sourcePins;
    int32_t componentId = 0;
};

} // namespace Tolvek::AudioCore::Connection
