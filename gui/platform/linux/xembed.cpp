/*
 * Interns the _XEMBED_INFO and _XEMBED atoms, reads and writes the info property and sends _XEMBED
 * client messages. Every function after interning checks its atom first and does nothing, or gives
 * nothing, when the server did not answer for it, so a failed interning leaves the rest harmless.
 */
#include "gui/platform/linux/xembed.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace VSTGUI::XEmbed
{
namespace
{

xcb_intern_atom_cookie_t askAtom(xcb_connection_t* connection, std::string_view name)
{
    // only_if_exists is 0, so the server creates the atom when no client has yet.
    return xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request gives XCB_ATOM_NONE, which the other functions take as the protocol being
    // unavailable.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

Atoms internAtoms(xcb_connection_t* connection)
{
    // Both questions go out before the first answer is awaited: one round trip.
    const xcb_intern_atom_cookie_t info = askAtom(connection, "_XEMBED_INFO");
    const xcb_intern_atom_cookie_t message = askAtom(connection, "_XEMBED");
    return {atomOf(connection, info), atomOf(connection, message)};
}

void publishInfo(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                 const Info& info)
{
    if (atoms.info == XCB_ATOM_NONE) return;
    const uint32_t words[] = {info.version, info.flags};
    // Format 32 and two elements store version then flags, and the property's type is the
    // _XEMBED_INFO atom itself.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.info, atoms.info, 32, 2,
                        words);
}

std::optional<Info> readInfo(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window)
{
    if (atoms.info == XCB_ATOM_NONE) return std::nullopt;
    // Asks for at most two 32-bit words from offset 0 without deleting the property, and accepts
    // any type.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atoms.info, XCB_ATOM_ANY, 0, 2),
        nullptr);
    std::optional<Info> info;
    // The value length is in bytes, so 8 means both words arrived; a property of another format or
    // a shorter one gives nothing.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 8)
    {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        info = Info{words[0], words[1]};
    }
    std::free(reply);
    return info;
}

void sendMessage(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                 uint32_t timestamp, Message message, uint32_t detail, uint32_t data1,
                 uint32_t data2)
{
    if (atoms.message == XCB_ATOM_NONE) return;
    // xcb_send_event copies a full 32-byte event.
    xcb_client_message_event_t event;
    // Zeroing first keeps the unused bytes of the copied 32-byte event defined.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atoms.message;
    // The five data words are, in order, the timestamp, the message, its detail and two data
    // words.
    event.data.data32[0] = timestamp;
    event.data.data32[1] = message;
    event.data.data32[2] = detail;
    event.data.data32[3] = data1;
    event.data.data32[4] = data2;
    // No propagation and an empty event mask deliver the event to the client that created the
    // window.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
}

} // namespace VSTGUI::XEmbed
