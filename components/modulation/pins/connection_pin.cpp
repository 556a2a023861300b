#include "components/modulation/pins/connection_pin.h"

#include <algorithm>

namespace Tolvek::Components::Modulation
{

ConnectionPin::ConnectionPin(const AudioCore::Connection::PinDescriptor& descriptor)
    : descriptor_(descriptor)
{
    connections_.reserve(kReservedConnections);
}

void ConnectionPin::removeConnection(Connection* connection) noexcept
{
    const auto found = std::find(connections_.begin(), connections_.end(), connection);
    if (found != connections_.end()) connections_.erase(found);
}

} // namespace Tolvek::Components::Modulation
