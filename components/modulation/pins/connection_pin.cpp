/*
 * Reserves room for the pin's connections up front and detaches one connection by pointer.
 */
#include "components/modulation/pins/connection_pin.h"

#include <algorithm>

namespace Tolvek::Components::Modulation
{

ConnectionPin::ConnectionPin(const AudioCore::Connection::PinDescriptor& descriptor)
    : pinDescriptor(descriptor)
{
    connections.reserve(kReservedConnections);
}

void ConnectionPin::removeConnection(Connection* connection) noexcept
{
    const auto found = std::find(connections.begin(), connections.end(), connection);
    // Erasing keeps the other connections in their order and keeps the vector's capacity for later
    // attachments.
    if (found != connections.end()) connections.erase(found);
}

} // namespace Tolvek::Components::Modulation
