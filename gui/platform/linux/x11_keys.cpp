/*
 * Turns X keycodes into the toolkit's key codes from a copy of the server's keyboard mapping. load
 * must run first: it fetches the whole keycode range in one request and keeps the flat keysym
 * table, the lowest keycode and the number of columns per keycode. translate then reads that table
 * through keysym, adds the modifier bits and picks a virtual key or a character.
 */
#include "gui/platform/linux/x11_keys.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace VSTGUI
{
namespace
{

// X keysyms of the keys that views handle.
constexpr std::pair<uint32_t, uint8_t> kVirtualKeys[] = {
    {0xff08, VKEY_BACK},  {0xff09, VKEY_TAB},    {0xff0d, VKEY_RETURN},   {0xff1b, VKEY_ESCAPE},
    {0xff50, VKEY_HOME},  {0xff51, VKEY_LEFT},   {0xff52, VKEY_UP},       {0xff53, VKEY_RIGHT},
    {0xff54, VKEY_DOWN},  {0xff55, VKEY_PAGEUP}, {0xff56, VKEY_PAGEDOWN}, {0xff57, VKEY_END},
    {0xff8d, VKEY_ENTER}, {0x0020, VKEY_SPACE},
};

} // namespace

void KeyMap::load(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    minKeycode = setup->min_keycode;
    // The range is inclusive, so min 8 and max 255 ask for 248 keycodes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    // With no reply the table stays empty and perKeycode stays 0, so every lookup gives 0 and
    // translate reports only modifiers.
    if (!reply) return;
    perKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* table = xcb_get_keyboard_mapping_keysyms(reply);
    symbols.assign(table, table + xcb_get_keyboard_mapping_keysyms_length(reply));
    std::free(reply);
}

uint32_t KeyMap::keysym(xcb_keycode_t keycode, int column) const
{
    // The table holds perKeycode entries per keycode, starting at minKeycode; keycode 10 with
    // minKeycode 8, four columns and column 1 reads entry 2 * 4 + 1 = 9.
    if (perKeycode <= column || keycode < minKeycode) return 0;
    const size_t index = static_cast<size_t>(keycode - minKeycode) * perKeycode + column;
    return index < symbols.size() ? symbols[index] : 0;
}

VstKeyCode KeyMap::translate(xcb_keycode_t keycode, uint16_t state) const
{
    VstKeyCode code;
    if (state & XCB_MOD_MASK_SHIFT) code.modifier |= MODIFIER_SHIFT;
    if (state & XCB_MOD_MASK_CONTROL) code.modifier |= MODIFIER_CONTROL;
    if (state & XCB_MOD_MASK_1) code.modifier |= MODIFIER_ALTERNATE;
    // A keycode whose shifted column is empty falls back to its plain column.
    uint32_t sym = keysym(keycode, (state & XCB_MOD_MASK_SHIFT) ? 1 : 0);
    if (sym == 0) sym = keysym(keycode, 0);
    // Virtual keys are checked first, so a keysym that is both in the table and in the Latin-1
    // range gives only the virtual key.
    for (const auto& [x11, virt] : kVirtualKeys)
        if (sym == x11)
        {
            code.virt = virt;
            return code;
        }
    // Latin-1 keysyms are their characters; Unicode ones carry 0x01000000.
    if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))
        code.character = static_cast<int32_t>(sym);
    else if ((sym & 0xff000000) == 0x01000000)
        code.character = static_cast<int32_t>(sym & 0x00ffffff);
    return code;
}

} // namespace VSTGUI
