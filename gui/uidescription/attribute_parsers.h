#pragma once

#include "gui/lib/draw_context.h"
#include "gui/lib/point.h"
#include "gui/lib/rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VSTGUI
{

// The value syntax of description attributes. Every parser takes the whole
// text (surrounding blanks allowed) and answers nothing for anything else, so
// a malformed attribute reads as absent instead of as a guess.

// Geometry beyond this many view units is no editor's layout, and would ask
// the drawing backend for surfaces no machine has.
inline constexpr double kMaxDescribedCoordinate = 100000.;

std::string_view trimBlanks(std::string_view text);
// A finite decimal number in the C locale ("0.5", "-270", "1e-3").
std::optional<double> parseNumber(std::string_view text);
// A whole number within int32_t.
std::optional<int32_t> parseInteger(std::string_view text);
// "true" or "false".
std::optional<bool> parseBoolean(std::string_view text);
// "x, y", each within kMaxDescribedCoordinate.
std::optional<CPoint> parsePoint(std::string_view text);
// "left, top, right, bottom" (margins), each within kMaxDescribedCoordinate.
std::optional<CRect> parseEdges(std::string_view text);
// Comma separated items, each trimmed; an empty text is an empty list.
std::vector<std::string> parseList(std::string_view text);
// Words "left", "top", "right", "bottom", "row", "column", separated by commas
// or blanks; unknown words are ignored.
int32_t parseAutosizeFlags(std::string_view text);
// "left", "center" or "right".
std::optional<CHoriTxtAlign> parseTextAlignment(std::string_view text);

} // namespace VSTGUI
