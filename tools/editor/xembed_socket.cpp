/*
 * The constructor subscribes to substructure events on the host window, so a child window that the
 * view creates or reparents there is queued as an event. embed, called after the view is attached,
 * drains that queue to find the child and reads its _XEMBED_INFO. It then maps or unmaps the child
 * by the mapped flag and sends the embedding messages.
 */
#include "tools/editor/xembed_socket.h"

#include <algorithm>
#include <cstdlib>

namespace Vantle::EditorHost
{

namespace XEmbed = VSTGUI::XEmbed;

XEmbedSocket::XEmbedSocket(HostWindow& window)
    : window(window)
    , atoms(XEmbed::internAtoms(window.getConnection()))
{
    const uint32_t mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(window.getConnection(), window.id(), XCB_CW_EVENT_MASK, mask);
    // The sync makes the server apply the event mask before the view creates its window. Without
    // it, the view's CreateNotify could be missed.
    window.sync();
}

bool XEmbedSocket::embed(std::string& error)
{
    xcb_connection_t* connection = window.getConnection();
    // Waiting for the server first puts every event caused by the view's earlier requests into the
    // queue that the loop below polls.
    window.sync();
    // A client may create its window in the host's or reparent it there.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
    {
        // The top bit marks events sent by another client; masking it handles those like real
        // ones.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY)
        {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            // Should several children appear, the last event seen decides clientWindow.
            if (created->parent == window.id()) clientWindow = created->window;
        }
        else if (type == XCB_REPARENT_NOTIFY)
        {
            const auto* moved = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (moved->parent == window.id()) clientWindow = moved->window;
        }
        std::free(event);
    }
    if (!clientWindow)
    {
        error = "no window was embedded";
        return false;
    }
    const auto read = XEmbed::readInfo(connection, atoms, clientWindow);
    if (!read)
    {
        error = "XGetWindowProperty for _XEMBED_INFO failed";
        return false;
    }
    info = *read;
    if (info.flags & XEmbed::kMapped)
        xcb_map_window(connection, clientWindow);
    else
        xcb_unmap_window(connection, clientWindow);
    // The version sent is the lower of the client's and the one supported here.
    const uint32_t version = std::min(info.version, XEmbed::kProtocolVersion);
    XEmbed::sendMessage(connection, atoms, clientWindow, XCB_CURRENT_TIME, XEmbed::kEmbeddedNotify,
                        0, window.id(), version);
    XEmbed::sendMessage(connection, atoms, clientWindow, XCB_CURRENT_TIME, XEmbed::kWindowActivate);
    XEmbed::sendMessage(connection, atoms, clientWindow, XCB_CURRENT_TIME, XEmbed::kFocusIn,
                        XEmbed::kFocusCurrent);
    window.sync();
    return true;
}

} // namespace Vantle::EditorHost
