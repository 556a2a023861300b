#include "gui/platform/linux/xembed_client.h"

namespace VSTGUI
{

void XEmbedClient::load(xcb_connection_t* newConnection)
{
    connection = newConnection;
    atoms = XEmbed::internAtoms(connection);
}

void XEmbedClient::publish(xcb_window_t window) const
{
    XEmbed::publishInfo(connection, atoms, window, {XEmbed::kProtocolVersion, XEmbed::kMapped});
}

bool XEmbedClient::handle(const xcb_client_message_event_t& event)
{
    if (atoms.message == XCB_ATOM_NONE || event.type != atoms.message || event.format != 32)
        return false;
    const uint32_t* data = event.data.data32;
    switch (data[1])
    {
    case XEmbed::kEmbeddedNotify:
        // The embedder names its window in the first data word.
        embedder = data[3];
        break;
    case XEmbed::kFocusIn:
        focused = true;
        break;
    case XEmbed::kFocusOut:
        focused = false;
        break;
    default:
        // The host window's activation, modality and accelerators change nothing here.
        break;
    }
    return true;
}

void XEmbedClient::onPress(uint32_t timestamp)
{
    if (!isEmbedded() || focused) return;
    XEmbed::sendMessage(connection, atoms, embedder, timestamp, XEmbed::kRequestFocus);
}

} // namespace VSTGUI
