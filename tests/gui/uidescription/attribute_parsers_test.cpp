/*
 * Checks the typed readers of UIAttributes and the free parsers for autosize flags, text alignment
 * and comma lists. Most checks come from a table where an empty optional means that read must give
 * nothing, and the rest cover edges, string arrays, entry order and enumerations.
 */
#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/ui_attributes.h"

#include "gui/lib/view.h"

#include <gtest/gtest.h>

#include <optional>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// What each typed read makes of one attribute text; nothing where it must not parse.
struct ParseCase
{
    const char* name;
    const char* text;
    std::optional<double> number;
    std::optional<int32_t> integer;
    std::optional<bool> boolean;
    std::optional<CPoint> point;
};

// The integer read rejects fractions and "4294967296", which exceeds int32_t while still reading
// as a double. The boolean read rejects "TRUE" because it is case-sensitive. The point read
// requires exactly two values and rejects "1e9, 1" even though each value parses.
const ParseCase kParseCases[] = {
    {"origin_with_blanks", " 48, 0 ", {}, {}, {}, CPoint(48, 0)},
    {"size_without_blank", "864,600", {}, {}, {}, CPoint(864, 600)},
    {"fractional_opacity", "0.332425", 0.332425, {}, {}, {}},
    {"negative_angle", "-270", -270., -270, {}, {}},
    {"ui_only_tag", "-3", -3., -3, {}, {}},
    {"plus_sign", "+2", 2., 2, {}, {}},
    {"exponent", "1e-3", 0.001, {}, {}, {}},
    {"true", "true", {}, {}, true, {}},
    {"false", "false", {}, {}, false, {}},
    {"capital_true", "TRUE", {}, {}, {}, {}},
    {"one_coordinate", "48", 48., 48, {}, {}},
    {"three_coordinates", "1, 2, 3", {}, {}, {}, {}},
    {"point_beyond_any_layout", "1e9, 1", {}, {}, {}, {}},
    {"trailing_letters", "0.5x", {}, {}, {}, {}},
    {"not_a_number", "nan", {}, {}, {}, {}},
    {"infinite", "inf", {}, {}, {}, {}},
    {"integer_overflow", "4294967296", 4294967296., {}, {}, {}},
    {"empty", "", {}, {}, {}, {}},
};

TEST(UIAttributeParsers, TypedReadsAcceptTheDescriptionSyntaxOnly)
{
    for (const auto& c : kParseCases)
    {
        SCOPED_TRACE(c.name);
        UIAttributes a;
        a.setAttribute("value", c.text);
        // Optionals compare equal only if both are empty or both hold the same value, so an empty
        // expectation requires an empty read.
        EXPECT_EQ(a.getDoubleAttribute("value"), c.number);
        EXPECT_EQ(a.getIntegerAttribute("value"), c.integer);
        EXPECT_EQ(a.getBooleanAttribute("value"), c.boolean);
        EXPECT_EQ(a.getPointAttribute("value"), c.point);
    }
    UIAttributes a;
    EXPECT_FALSE(a.getDoubleAttribute("absent"));
}

TEST(UIAttributeParsers, EdgesAndLists)
{
    UIAttributes a;
    a.setAttribute("margin", "2, 0, 0, 1.5");
    a.setAttribute("names", "MODULATION,STEP SEQ, EFFECTS ,GLOBAL");
    // Edges take exactly four comma-separated values; two are rejected below.
    EXPECT_EQ(a.getEdgesAttribute("margin"), CRect(2, 0, 0, 1.5));
    // Blanks are trimmed at the ends of items but kept inside, as in "STEP SEQ".
    EXPECT_EQ(a.getStringArrayAttribute("names"),
              (std::vector<std::string>{"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"}));
    a.setAttribute("margin", "2, 0");
    EXPECT_FALSE(a.getEdgesAttribute("margin"));
}

TEST(UIAttributeParsers, AttributesKeepOrderAndReplaceInPlace)
{
    UIAttributes a;
    a.setAttribute("class", "CKnob");
    a.setAttribute("origin", "0, 0");
    a.setAttribute("class", "CAnimKnob");
    a.removeAttribute("origin");
    ASSERT_EQ(a.entries().size(), 1u);
    // Replacing "class" keeps its first position, and removal leaves only that entry.
    EXPECT_EQ(a.entries()[0], (std::pair<std::string, std::string>{"class", "CAnimKnob"}));
}

TEST(UIAttributeParsers, EnumerationsAndFlags)
{
    EXPECT_EQ(parseAutosizeFlags("left top bottom"),
              kAutosizeLeft | kAutosizeTop | kAutosizeBottom);
    // Flag words may be separated by blanks or commas.
    EXPECT_EQ(parseAutosizeFlags("top, bottom,row"), kAutosizeTop | kAutosizeBottom | kAutosizeRow);
    // An unknown word yields no flags rather than failing.
    EXPECT_EQ(parseAutosizeFlags("sideways"), kAutosizeNone);
    EXPECT_EQ(parseTextAlignment("left"), kLeftText);
    EXPECT_EQ(parseTextAlignment("center"), kCenterText);
    EXPECT_EQ(parseTextAlignment("right"), kRightText);
    EXPECT_FALSE(parseTextAlignment("middle"));
    EXPECT_TRUE(parseList("").empty());
    EXPECT_EQ(parseList("SwitchHWOff,SwitchHWOn"),
              (std::vector<std::string>{"SwitchHWOff", "SwitchHWOn"}));
}

} // namespace
} // namespace Vantle::Test
