#pragma once

// Base of every modulation pin object: the pin's declaration and the
// connections attached to it. Pins are created by the modulation matrix while
// a voice is built and shared by the module that declared them (through its
// dock) and the slots that connect to them.

#include "audiocore/connection/ipin.h"
#include "audiocore/connection/pin_descriptor.h"
#include "components/modulation/pins/connection.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tolvek::Components::Modulation
{

class ConnectionPin : public AudioCore::Connection::IPin
{
public:
    // Room for the connections a voice makes in practice, so attaching them
    // at note-on does not allocate. [ui]
    static constexpr std::size_t kReservedConnections = 16;

    // descriptor.pin holds the full pin id. [ui]
    explicit ConnectionPin(const AudioCore::Connection::PinDescriptor& descriptor);
    virtual ~ConnectionPin() = default;
    ConnectionPin(const ConnectionPin&) = delete;
    ConnectionPin& operator=(const ConnectionPin&) = delete;

    void setValue(float) noexcept override {}
    float getValue() const noexcept override { return 1.f; }
    int32_t isBipolar() const noexcept override { return pinDescriptor.bipolar; }
    float neutralValue() const noexcept override { return 0.f; }

    // [audio] Allocates only beyond the reserved capacity; the matrix reserves
    // one place per slot of the voice, and a slot attaches at most once.
    void addConnection(Connection* connection) { connections.push_back(connection); }

    // [audio] Removes the first occurrence; an unknown pointer changes nothing.
    void removeConnection(Connection* connection) noexcept;

    // [ui]
    void reserveConnections(std::size_t count) { connections.reserve(count); }

    std::size_t connectionCount() const noexcept { return connections.size(); }
    std::size_t connectionCapacity() const noexcept { return connections.capacity(); }
    const AudioCore::Connection::PinDescriptor& descriptor() const noexcept
    {
        return pinDescriptor;
    }

protected:
    std::vector<Connection*> connections;
    AudioCore::Connection::PinDescriptor pinDescriptor;
};

} // namespace Tolvek::Components::Modulation
