#pragma once

// The embedded side of XEmbed for a window shown in a host's window: it gives the window its
// _XEMBED_INFO (version 0, mapped) and follows what the embedder tells it: that it is embedded,
// and whether the keyboard focus is in it. A click asks the embedder for the focus, so that an
// XEmbed host sends the keys on to the window. Hosts that never speak XEmbed send nothing, and
// then nothing is asked of them. [ui]

#include "gui/platform/linux/xembed.h"

namespace VSTGUI
{

class XEmbedClient
{
public:
    // Interns the protocol's atoms on connection.
    void load(xcb_connection_t* connection);
    // Gives window the property an embedder reads before it maps the window.
    void publish(xcb_window_t window) const;
    // Follows an _XEMBED message; false for any other client message. Messages this side does
    // not use are taken and ignored.
    bool handle(const xcb_client_message_event_t& event);
    // A press in the window: asks the embedder for the keyboard focus unless it gave it
    // already.
    void onPress(uint32_t timestamp);

    bool isEmbedded() const { return embedder != XCB_WINDOW_NONE; }

private:
    xcb_connection_t* connection = nullptr;
    XEmbed::Atoms atoms;
    xcb_window_t embedder = XCB_WINDOW_NONE;
    bool focused = false;
};

} // namespace VSTGUI
