/*
 * Parses a JSON text into a tree of UIJsonNode by feeding nlohmann's SAX events to a builder that
 * keeps a stack of the objects and arrays still open. Each value event makes a node and attaches
 * it to the innermost open container, under the last key read, or makes it the root when nothing
 * is open. Start events also push the new container, and end events pop it. A parser error, a
 * binary value or nesting beyond kMaxUIJsonDepth stops the parse, and parseUIJson then returns the
 * first message kept instead of a root.
 */
#include "gui/uidescription/ui_json_node.h"

#include <nlohmann/json.hpp>

#include <string>

namespace VSTGUI
{
namespace
{

using json = nlohmann::json;

// Builds the tree from nlohmann's SAX events, which report members one by one
// in text order; json's own objects would fold duplicate names into one.
class TreeBuilder : public nlohmann::json_sax<json>
{
public:
    bool null() override { return addValue(UIJsonNode::Type::kNull, {}); }
    bool boolean(bool value) override
    {
        // Booleans become text nodes like every other scalar, so readers parse them from "true" or
        // "false".
        return addValue(UIJsonNode::Type::kText, value ? "true" : "false");
    }
    bool number_integer(number_integer_t value) override
    {
        return addValue(UIJsonNode::Type::kText, std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override
    {
        return addValue(UIJsonNode::Type::kText, std::to_string(value));
    }
    // The double is dropped and the token's own text is kept, so "1.50" stays "1.50" instead of
    // passing through a double.
    bool number_float(number_float_t /*value*/, const string_t& text) override
    {
        return addValue(UIJsonNode::Type::kText, text);
    }
    bool string(string_t& value) override
    {
        return addValue(UIJsonNode::Type::kText, std::move(value));
    }
    bool binary(binary_t& /*value*/) override { return fail("binary values are not JSON text"); }
    bool start_object(std::size_t /*elements*/) override { return open(UIJsonNode::Type::kObject); }
    // The name waits here until the next value or container is attached. Array elements come
    // without a key event, so they attach with an empty name.
    bool key(string_t& name) override
    {
        pendingName = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t /*elements*/) override { return open(UIJsonNode::Type::kArray); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& error) override
    {
        return fail(error.what());
    }

    std::unique_ptr<UIJsonNode> root;
    std::string error;

private:
    // The raw pointer is taken before ownership moves into the parent or the root, so open() can
    // still push the node.
    UIJsonNode* attach(std::unique_ptr<UIJsonNode> node)
    {
        UIJsonNode* raw = node.get();
        if (stack.empty())
            root = std::move(node);
        else
            stack.back()->members.emplace_back(std::move(pendingName), std::move(node));
        // A moved-from string has an unspecified value, so clearing it keeps the next array
        // element from inheriting a stale name.
        pendingName.clear();
        return raw;
    }
    bool addValue(UIJsonNode::Type type, std::string text)
    {
        auto node = std::make_unique<UIJsonNode>();
        node->type = type;
        node->text = std::move(text);
        attach(std::move(node));
        return true;
    }
    bool open(UIJsonNode::Type type)
    {
        // The check runs before pushing. At most kMaxUIJsonDepth containers can be open, and the
        // next one fails the parse.
        if (stack.size() >= kMaxUIJsonDepth) return fail("nesting deeper than the reader accepts");
        auto node = std::make_unique<UIJsonNode>();
        node->type = type;
        stack.push_back(attach(std::move(node)));
        return true;
    }
    bool close()
    {
        if (!stack.empty()) stack.pop_back();
        return true;
    }
    bool fail(std::string message)
    {
        // Only the earliest cause is kept, so a later callback cannot overwrite the message that
        // stopped the parse.
        if (error.empty()) error = std::move(message);
        return false;
    }

    std::vector<UIJsonNode*> stack;
    std::string pendingName;
};

} // namespace

// This is a linear scan in member order, so with duplicate names the earliest member wins.
const UIJsonNode* UIJsonNode::find(std::string_view name) const
{
    for (const auto& [memberName, node] : members)
        if (memberName == name) return node.get();
    return nullptr;
}

UIJsonParseResult parseUIJson(std::string_view text)
{
    TreeBuilder builder;
    bool ok = false;
    try
    {
        // sax_parse returns false as soon as any callback returns false.
        ok = json::sax_parse(text.begin(), text.end(), &builder);
    }
    catch (const std::exception& e)
    {
        // The SAX parser reports through parse_error; this only guards
        // allocation failures on enormous input.
        builder.error = e.what();
    }
    UIJsonParseResult result;
    // If neither a root nor a message came out, the generic message is reported.
    if (ok && builder.root)
        result.root = std::move(builder.root);
    else
        result.error = builder.error.empty() ? "not a JSON text" : builder.error;
    return result;
}

} // namespace VSTGUI
