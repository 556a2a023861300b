/*
 * Keeps a processor's pin declarations in sources and targets, and the IPin pointers connected to
 * them in arrays of matching size. setPins records the component id that getPin folds into each
 * pin id it hands out. connect later recovers the slot from that id's high 16 bits.
 */
#include "audiocore/connection/dock.h"

#include "audiocore/make_id.h"

namespace Tolvek::AudioCore::Connection
{

// Starts with 16 null target slots; the first addPin resizes the array to the declared target
// count, which can shrink it.
Dock::Dock()
    : targetPins(kInitialTargetSlots, nullptr)
{
}

int32_t Dock::getPinCount(int32_t direction) const
{
    const auto& list = direction != kTargetDirection ? sources : targets;
    return static_cast<int32_t>(list.size());
}

PinDescriptor Dock::getPin(uint32_t index, int32_t direction) const
{
    const auto& list = direction != kTargetDirection ? sources : targets;
    PinDescriptor descriptor = list.at(index);
    // Example: pin 3 of component 7 becomes (3 << 16) | 7 = 196615.
    descriptor.pin = makeId(descriptor.pin, componentId);
    return descriptor;
}

void Dock::connect(uint32_t pinId, int32_t direction, IPin* pin)
{
    // For 196615 the slot is 3; the component id in the low bits is not compared against
    // componentId.
    const std::size_t slot = pinId >> 16;
    if (direction == kTargetDirection)
        targetPins.at(slot) = pin;
    else if (direction == kSourceDirection)
        sourcePins.at(slot) = pin;
}

void Dock::setPins(const std::vector<PinDescriptor>& pins, int32_t id)
{
    componentId = id;
    for (const PinDescriptor& pin : pins)
        addPin(pin);
}

void Dock::addPin(const PinDescriptor& pin)
{
    if (pin.isSource != 0)
        sources.push_back(pin);
    else
        targets.push_back(pin);
    // Both pointer arrays are resized after every append, so each stays exactly as long as its
    // declaration list.
    targetPins.resize(targets.size(), nullptr);
    sourcePins.resize(sources.size(), nullptr);
}

} // namespace Tolvek::AudioCore::Connection
