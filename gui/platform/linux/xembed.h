#pragma once

// The XEmbed protocol, both sides of it: the embedded window's _XEMBED_INFO property (protocol
// version, flags) and the _XEMBED client messages the embedder and the embedded window send
// each other. [ui]

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

namespace VSTGUI::XEmbed
{

inline constexpr uint32_t kProtocolVersion = 0;
// The _XEMBED_INFO flag by which the embedder maps or unmaps the embedded window.
inline constexpr uint32_t kMapped = 1u << 0;

// The second data word of an _XEMBED message.
enum Message : uint32_t
{
    kEmbeddedNotify = 0,
    kWindowActivate = 1,
    kWindowDeactivate = 2,
    kRequestFocus = 3,
    kFocusIn = 4,
    kFocusOut = 5,
};

// The detail word of kFocusIn.
inline constexpr uint32_t kFocusCurrent = 0;

struct Info
{
    uint32_t version = 0;
    uint32_t flags = 0;
};

struct Atoms
{
    xcb_atom_t info = XCB_ATOM_NONE;    // _XEMBED_INFO
    xcb_atom_t message = XCB_ATOM_NONE; // _XEMBED
};

// Both atoms, XCB_ATOM_NONE for those the server does not answer.
Atoms internAtoms(xcb_connection_t* connection);

// Sets window's _XEMBED_INFO.
void publishInfo(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                 const Info& info);
// window's _XEMBED_INFO; nothing when the property is missing or shorter than two CARD32.
std::optional<Info> readInfo(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window);

// Sends an _XEMBED message to window, for the client that made it (no event mask).
void sendMessage(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                 uint32_t timestamp, Message message, uint32_t detail = 0, uint32_t data1 = 0,
                 uint32_t data2 = 0);

} // namespace VSTGUI::XEmbed
