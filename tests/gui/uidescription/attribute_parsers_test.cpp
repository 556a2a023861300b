#include "gui/uidescription/attribute_parsers.h"
#include "gui/uidescription/ui_attributes.h"

#include "gui/lib/view.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

TEST(UIAttributeParsers, ReadWhatTheDescriptionsWriteAndNothingElse)
{
    UIAttributes a;
    a.setAttribute("origin", " 48, 0 ");
    a.setAttribute("size", "864,600");
    a.setAttribute("margin", "2, 0, 0, 1.5");
    a.setAttribute("opacity", "0.332425");
    a.setAttribute("angle", "-270");
    a.setAttribute("tag", "-3");
    a.setAttribute("on", "true");
    a.setAttribute("off", "false");
    a.setAttribute("names", "MODULATION,STEP SEQ, EFFECTS ,GLOBAL");
    a.setAttribute("bad-point", "48");
    a.setAttribute("huge-point", "1e9, 1");
    a.setAttribute("bad-number", "0.5x");
    a.setAttribute("nan", "nan");
    a.setAttribute("bad-bool", "TRUE");
    a.setAttribute("big-int", "4294967296");

    EXPECT_EQ(a.getPointAttribute("origin"), CPoint(48, 0));
    EXPECT_EQ(a.getPointAttribute("size"), CPoint(864, 600));
    EXPECT_EQ(a.getEdgesAttribute("margin"), CRect(2, 0, 0, 1.5));
    EXPECT_DOUBLE_EQ(a.getDoubleAttribute("opacity").value(), 0.332425);
    EXPECT_DOUBLE_EQ(a.getDoubleAttribute("angle").value(), -270.);
    EXPECT_EQ(a.getIntegerAttribute("tag"), -3);
    EXPECT_EQ(a.getBooleanAttribute("on"), true);
    EXPECT_EQ(a.getBooleanAttribute("off"), false);
    EXPECT_EQ(a.getStringArrayAttribute("names"),
              (std::vector<std::string>{"MODULATION", "STEP SEQ", "EFFECTS", "GLOBAL"}));

    EXPECT_FALSE(a.getPointAttribute("bad-point"));
    EXPECT_FALSE(a.getPointAttribute("huge-point")) << "no layout is a billion units wide";
    EXPECT_FALSE(a.getDoubleAttribute("bad-number"));
    EXPECT_FALSE(a.getDoubleAttribute("nan"));
    EXPECT_FALSE(a.getBooleanAttribute("bad-bool"));
    EXPECT_FALSE(a.getIntegerAttribute("big-int"));
    EXPECT_FALSE(a.getDoubleAttribute("absent"));
}

TEST(UIAttributeParsers, AttributesKeepOrderAndReplaceInPlace)
{
    UIAttributes a;
    a.setAttribute("class", "CKnob");
    a.setAttribute("origin", "0, 0");
    a.setAttribute("class", "CAnimKnob");
    a.removeAttribute("origin");
    ASSERT_EQ(a.entries().size(), 1u);
    EXPECT_EQ(a.entries()[0], (std::pair<std::string, std::string>{"class", "CAnimKnob"}));
}

TEST(UIAttributeParsers, EnumerationsAndFlags)
{
    EXPECT_EQ(parseAutosizeFlags("left top bottom"),
              kAutosizeLeft | kAutosizeTop | kAutosizeBottom);
    EXPECT_EQ(parseAutosizeFlags("top, bottom,row"), kAutosizeTop | kAutosizeBottom | kAutosizeRow);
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
