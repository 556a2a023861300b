/*
 * Tests parseUIJson, which returns either a root node or a non-empty error string. An object node
 * keeps its members as an ordered list of name and child pairs, so repeated keys all survive in
 * the order they were written. Arrays use the same members list, reached through each pair's
 * second element. Scalars keep their source text, and null is told apart by its type.
 */
#include "gui/uidescription/ui_json_node.h"

#include <gtest/gtest.h>

#include <string>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Copies the member names in stored order, repeats included, so one comparison checks both order
// and duplicates.
std::vector<std::string> memberNames(const UIJsonNode& node)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : node.members)
        names.push_back(name);
    return names;
}

TEST(UIJsonReader, KeepsEveryDuplicateKeyInTextOrder)
{
    // Three "CTextLabel" keys sit in one object with a "CKnob" between them; a map keyed by name
    // would keep only one of them.
    const auto result = parseUIJson(R"({"children": {
        "CTextLabel": {"attributes": {"title": "first"}},
        "CKnob": {},
        "CTextLabel": {"attributes": {"title": "second"}},
        "CTextLabel": {"attributes": {"title": "third"}}}})");
    ASSERT_TRUE(result.root) << result.error;
    const UIJsonNode* children = result.root->find("children");
    ASSERT_TRUE(children && children->isObject());
    EXPECT_EQ(memberNames(*children),
              (std::vector<std::string>{"CTextLabel", "CKnob", "CTextLabel", "CTextLabel"}));
    std::vector<std::string> titles;
    // CKnob has no "attributes", so it is skipped, which leaves exactly the three titles in
    // written order.
    for (const auto& [name, child] : children->members)
        if (const auto* attributes = child->find("attributes"))
            titles.push_back(attributes->find("title")->text);
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(UIJsonReader, ScalarsKeepTheirTextAndArraysTheirOrder)
{
    // Numbers and booleans are compared as their source text, so "0.25" and "-2" come back exactly
    // as written.
    const auto result = parseUIJson(R"({"a": [1, -2, 0.25, true, null, "x"]})");
    ASSERT_TRUE(result.root) << result.error;
    const UIJsonNode* array = result.root->find("a");
    ASSERT_TRUE(array && array->isArray());
    ASSERT_EQ(array->members.size(), 6u);
    EXPECT_EQ(array->members[0].second->text, "1");
    EXPECT_EQ(array->members[1].second->text, "-2");
    EXPECT_EQ(array->members[2].second->text, "0.25");
    EXPECT_EQ(array->members[3].second->text, "true");
    // Null is checked by its type rather than its text.
    EXPECT_EQ(array->members[4].second->type, UIJsonNode::Type::kNull);
    EXPECT_EQ(array->members[5].second->text, "x");
}

TEST(UIJsonReader, RefusesBrokenTextWithAReason)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // too_deep balances its brackets but nests one level past kMaxUIJsonDepth, so only the depth
    // limit can refuse it.
    const Case cases[] = {
        {"empty", ""},
        {"unclosed_object", R"({"a": {"b": 1})"},
        {"trailing_garbage", R"({"a": 1} x)"},
        {"bare_word", "vstgui"},
        {"too_deep", std::string(kMaxUIJsonDepth + 1, '[') + std::string(kMaxUIJsonDepth + 1, ']')},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto result = parseUIJson(c.text);
        // Every refusal must give both no root and a reason.
        EXPECT_FALSE(result.root);
        EXPECT_FALSE(result.error.empty());
    }
}

} // namespace
} // namespace Vantle::Test
