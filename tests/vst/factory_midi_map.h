/*
 * Holds forty-five controller-to-tag pairs in ascending controller order and renders them as the
 * exact JSON text a test compares with the module's resource.
 */
#pragma once

// The factory MIDI controller map the module must carry, rebuilt here from
// its published table so the resource is checked byte for byte.

#include <array>
#include <cstdint>
#include <string>

namespace Vantle::Test
{

// One entry of the map: a controller number and the tag it is assigned.
struct FactoryAssignment
{
    int controller;
    std::int32_t tag;
};

inline constexpr std::array<FactoryAssignment, 45> kFactoryMap = {{
    {5, 262153},  {7, 8},       {10, 65544},  {12, 65537},  {13, 196609}, {16, 458753},
    {17, 327681}, {18, 393217}, {19, 327682}, {20, 65537},  {21, 458754}, {22, 327682},
    {23, 393218}, {24, 65539},  {25, 65538},  {26, 2},      {27, 524290}, {33, 10},
    {40, 6},      {42, 65542},  {44, 22},     {54, 5},      {55, 65541},  {56, 131077},
    {58, 196613}, {59, 4},      {60, 65540},  {61, 131076}, {63, 196612}, {65, 65549},
    {67, 7},      {69, 65543},  {70, 327687}, {71, 393223}, {72, 262151}, {77, 131078},
    {79, 11},     {80, 65547},  {81, 327691}, {82, 393227}, {83, 262155}, {84, 29},
    {85, 65565},  {86, 131101}, {87, 196637},
}};

// Builds the text with CRLF line ends, entries indented four spaces, and a closing brace followed
// by one blank line; any change to spacing or line ends breaks the byte comparison.
inline std::string factoryMidiMapText()
{
    std::string text = "{\r\n  \"controllers\": {\r\n";
    for (std::size_t i = 0; i < kFactoryMap.size(); ++i)
    {
        text += "    \"" + std::to_string(kFactoryMap[i].controller) +
                "\": " + std::to_string(kFactoryMap[i].tag);
        // The comma goes on every entry but the last: at index 44 of 45, i + 1 equals the size, so
        // a bare line end follows.
        text += i + 1 < kFactoryMap.size() ? ",\r\n" : "\r\n";
    }
    return text + "  }\r\n}\r\n\r\n";
}

} // namespace Vantle::Test
