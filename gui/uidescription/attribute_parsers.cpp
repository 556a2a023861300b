/*
 * Parses description attribute text into numbers, booleans, points, margins, lists, autosize flags
 * and text alignment. The numeric parsers share parseWhole, which uses std::from_chars; they are
 * therefore locale-free and must consume the whole trimmed text. Points and margins split the text
 * with parseList and then need the exact item count, with each item within
 * kMaxDescribedCoordinate.
 */
#include "gui/uidescription/attribute_parsers.h"

#include "gui/lib/view.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace VSTGUI
{
namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The whole text as one number, blanks around it and a leading '+' allowed.
template <class Number>
std::optional<Number> parseWhole(std::string_view text)
{
    text = trimBlanks(text);
    // from_chars accepts a leading '-' but not '+', so one '+' is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters fail the whole text, so "12px" gives nothing. A value out of the type's
    // range fails too, such as "3000000000" for int32_t.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseCoordinate(std::string_view text)
{
    auto value = parseNumber(text);
    // The limit includes its edge: "100000" is kept and "-100001" is rejected.
    if (!value || std::abs(*value) > kMaxDescribedCoordinate) return std::nullopt;
    return value;
}

// Exactly count comma separated coordinates.
bool parseCoordinates(std::string_view text, double* out, size_t count)
{
    const auto items = parseList(text);
    // A wrong count fails, so "1, 2, 3" is no point. An empty item, as in "1,,2", fails in
    // parseCoordinate.
    if (items.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
    {
        auto value = parseCoordinate(items[i]);
        if (!value) return false;
        out[i] = *value;
    }
    return true;
}

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::optional<double> parseNumber(std::string_view text)
{
    const auto value = parseWhole<double>(text);
    // from_chars reads "inf" and "nan", and this test rejects them.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<int32_t> parseInteger(std::string_view text)
{
    return parseWhole<int32_t>(text);
}

std::optional<bool> parseBoolean(std::string_view text)
{
    text = trimBlanks(text);
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

std::optional<CPoint> parsePoint(std::string_view text)
{
    double v[2];
    if (!parseCoordinates(text, v, 2)) return std::nullopt;
    return CPoint(v[0], v[1]);
}

std::optional<CRect> parseEdges(std::string_view text)
{
    double v[4];
    if (!parseCoordinates(text, v, 4)) return std::nullopt;
    return CRect(v[0], v[1], v[2], v[3]);
}

std::vector<std::string> parseList(std::string_view text)
{
    std::vector<std::string> items;
    // A blank text gives no items rather than one empty item, while "a,," still gives "a" and two
    // empty items.
    if (trimBlanks(text).empty()) return items;
    size_t start = 0;
    while (true)
    {
        const size_t comma = text.find(',', start);
        // When comma is npos, comma - start wraps to a huge count, and substr clamps it to the
        // rest of the text.
        items.emplace_back(trimBlanks(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

int32_t parseAutosizeFlags(std::string_view text)
{
    int32_t flags = kAutosizeNone;
    size_t i = 0;
    while (i < text.size())
    {
        // Blanks and commas both separate words, so "left,top right" sets three flags.
        while (i < text.size() && (isBlank(text[i]) || text[i] == ','))
            ++i;
        size_t end = i;
        while (end < text.size() && !isBlank(text[end]) && text[end] != ',')
            ++end;
        const auto word = text.substr(i, end - i);
        if (word == "left")
            flags |= kAutosizeLeft;
        else if (word == "top")
            flags |= kAutosizeTop;
        else if (word == "right")
            flags |= kAutosizeRight;
        else if (word == "bottom")
            flags |= kAutosizeBottom;
        else if (word == "row")
            flags |= kAutosizeRow;
        else if (word == "column")
            flags |= kAutosizeColumn;
        i = end;
    }
    return flags;
}

std::optional<CHoriTxtAlign> parseTextAlignment(std::string_view text)
{
    text = trimBlanks(text);
    // Matching is case-sensitive, so "Left" gives nothing.
    if (text == "left") return kLeftText;
    if (text == "center") return kCenterText;
    if (text == "right") return kRightText;
    return std::nullopt;
}

} // namespace VSTGUI
