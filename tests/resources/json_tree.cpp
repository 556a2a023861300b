/*
 * Parses JSON text through nlohmann's SAX interface into a JsonNode tree whose objects keep their
 * members as an ordered list, so repeated keys survive. TreeBuilder receives events in document
 * order and places each scalar into the innermost open container. A start event pushes the new
 * container's address onto a stack, and an end event pops it. Numbers keep text: integers
 * re-formatted, floats as the parser hands them over. A binary value or a parse error aborts,
 * giving no tree.
 */
#include "tests/resources/json_tree.h"

#include <nlohmann/json.hpp>

namespace Vantle::Test
{
namespace
{

class TreeBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    JsonNode root;

    bool null() override { return add(JsonNode{}); }
    bool boolean(bool value) override
    {
        return add(JsonNode{JsonNode::Kind::Boolean, value ? "true" : "false", {}, {}});
    }
    bool number_integer(number_integer_t value) override { return number(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return number(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return number(text); }
    bool string(string_t& value) override
    {
        return add(JsonNode{JsonNode::Kind::String, value, {}, {}});
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(JsonNode::Kind::Object); }
    bool key(string_t& value) override
    {
        // Held until the next value event places a member under it; it is read only when the open
        // container is an object.
        pendingKey = value;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::Kind::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false;
    }

private:
    bool number(std::string text)
    {
        return add(JsonNode{JsonNode::Kind::Number, std::move(text), {}, {}});
    }

    // Appends to the open container (or sets the root) and answers the new node.
    JsonNode* place(JsonNode node)
    {
        // An empty stack means this is the top-level value, so it becomes root.
        if (openNodes.empty())
        {
            root = std::move(node);
            return &root;
        }
        JsonNode& parent = *openNodes.back();
        if (parent.kind == JsonNode::Kind::Object)
        {
            parent.members.push_back(JsonMember{pendingKey, std::move(node)});
            return &parent.members.back().second;
        }
        parent.items.push_back(std::move(node));
        return &parent.items.back();
    }

    bool add(JsonNode node)
    {
        place(std::move(node));
        return true;
    }

    // Containers are filled in place: a node's address stays valid while it
    // is open because only its own (last) child list grows.
    bool open(JsonNode::Kind kind)
    {
        JsonNode node;
        node.kind = kind;
        openNodes.push_back(place(std::move(node)));
        return true;
    }

    bool close()
    {
        openNodes.pop_back();
        return true;
    }

    std::string pendingKey;
    std::vector<JsonNode*> openNodes;
};

} // namespace

const JsonNode* JsonNode::find(std::string_view key) const
{
    // Linear scan returning the first match; later members with the same key are reachable only by
    // walking members.
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

std::optional<std::string> JsonNode::string(std::string_view key) const
{
    const JsonNode* member = find(key);
    if (!member || member->kind != Kind::String) return std::nullopt;
    return member->text;
}

std::optional<JsonNode> parseJsonTree(std::string_view text)
{
    TreeBuilder builder;
    // sax_parse returns false when the text is not valid JSON or a callback returned false, as
    // binary and parse_error do.
    if (!nlohmann::json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.root);
}

} // namespace Vantle::Test
