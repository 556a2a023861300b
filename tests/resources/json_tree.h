#pragma once

// A JSON document as a tree that keeps every member of an object in order,
// repeated keys included: a description's "children" name siblings of one
// class by the same key.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantle::Test
{

struct JsonMember;

struct JsonNode
{
    enum class Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object
    };
    Kind kind = Kind::Null;
    std::string text; // strings, and numbers and booleans as written
    std::vector<JsonMember> members;
    std::vector<JsonNode> items;

    // The first member named key, or null.
    const JsonNode* find(std::string_view key) const;
    // The text of member key when it is a string.
    std::optional<std::string> string(std::string_view key) const;
};

// One member of an object: its key (first) and value (second).
struct JsonMember
{
    std::string first;
    JsonNode second;
};

// Null when the text is not one JSON value.
std::optional<JsonNode> parseJsonTree(std::string_view text);

} // namespace Vantle::Test
