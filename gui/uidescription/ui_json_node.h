#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VSTGUI
{

// One value of a description's JSON, kept as written. Objects keep every member
// in order with duplicate names, since a view's "children" repeat the class
// name once per child and their order is the creation order. Numbers and
// booleans keep their text; array elements have empty names.
struct UIJsonNode
{
    enum class Type
    {
        kNull,
        kText,
        kObject,
        kArray,
    };
    using Member = std::pair<std::string, std::unique_ptr<UIJsonNode>>;

    Type type = Type::kNull;
    std::string text;
    std::vector<Member> members;

    bool isObject() const { return type == Type::kObject; }
    bool isArray() const { return type == Type::kArray; }
    bool isText() const { return type == Type::kText; }
    // The first member of that name, null when none.
    const UIJsonNode* find(std::string_view name) const;
};

struct UIJsonParseResult
{
    std::unique_ptr<UIJsonNode> root; // null when the text is no JSON
    std::string error;
};

// Deeper nesting than any layout needs is refused, so a hostile text cannot
// exhaust the stack of whoever walks the tree.
inline constexpr size_t kMaxUIJsonDepth = 200;

UIJsonParseResult parseUIJson(std::string_view text);

} // namespace VSTGUI
