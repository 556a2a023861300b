/*
 * Looks up resources embedded in the module by name, exposes the parsed embedded UI description,
 * and walks its views recursively in two orders. forEachView visits each template root and then
 * its "children" objects, parents first, building a " / "-separated path from the template name
 * and the child keys. forEachViewChildrenFirst visits children before their parent and can prune
 * subtrees that name a sub-controller. Each visit gets a ViewVisit of references to temporaries
 * and nodes, so a callback must not keep it past the call. A shared empty node stands in wherever
 * a view has no attributes.
 */
#include "tests/resources/description_file.h"

#include "vst/embedded_resources.h"

#include <gtest/gtest.h>

namespace Vantle::Test
{
namespace
{

// Returned by reference when attributes are missing or the description does not parse, so callers
// always receive a valid node.
const JsonNode kEmpty{};

// A child's class is its key under "children", and its path extends the parent's path by that key.
void walk(const JsonNode& view, const std::string& cls, const std::string& path,
          const std::function<void(const ViewVisit&)>& visit)
{
    const JsonNode* attributes = view.find("attributes");
    visit(ViewVisit{cls, attributes ? *attributes : kEmpty, path});
    if (const JsonNode* children = view.find("children"))
        for (const auto& [childClass, child] : children->members)
            walk(child, childClass, path + " / " + childClass, visit);
}

} // namespace

std::string_view embeddedResource(std::string_view name)
{
    const PluginBase::EmbeddedResource* entry =
        PluginBase::findResource(PluginBase::embeddedResources(), name);
    if (!entry) return {};
    return {reinterpret_cast<const char*>(entry->data), entry->size};
}

const JsonNode& vantleDescription()
{
    // Parsed on the first call only. If parsing fails, every later call fails its calling test
    // again and returns the empty node.
    static const std::optional<JsonNode> root =
        parseJsonTree(embeddedResource("vantle_desktop.uidesc"));
    const JsonNode* top = root ? root->find("vstgui-ui-description") : nullptr;
    EXPECT_NE(top, nullptr) << "the embedded description does not parse";
    return top ? *top : kEmpty;
}

void forEachView(const JsonNode& description, const std::function<void(const ViewVisit&)>& visit)
{
    const JsonNode* templates = description.find("templates");
    if (!templates) return;
    for (const auto& [name, view] : templates->members)
    {
        const JsonNode* attributes = view.find("attributes");
        // A template root's class comes from its "class" attribute. It falls back to
        // CViewContainer when the attribute object or the class is missing.
        const std::string cls =
            attributes ? attributes->string("class").value_or("CViewContainer") : "CViewContainer";
        walk(view, cls, name, visit);
    }
}

void forEachViewChildrenFirst(const JsonNode& view, const std::string& cls,
                              const std::function<void(const ViewVisit&)>& visit,
                              bool skipSubControllerSubtrees)
{
    const JsonNode* attributes = view.find("attributes");
    if (const JsonNode* children = view.find("children"))
        for (const auto& [childClass, child] : children->members)
        {
            const JsonNode* childAttributes = child.find("attributes");
            // Only children are tested, so the view passed in is always visited, even when it
            // names a sub-controller itself. A skipped child takes all its descendants with it.
            if (skipSubControllerSubtrees && childAttributes &&
                childAttributes->find("sub-controller"))
                continue;
            forEachViewChildrenFirst(child, childClass, visit, skipSubControllerSubtrees);
        }
    // Here the path field is just the class, not a full path.
    visit(ViewVisit{cls, attributes ? *attributes : kEmpty, cls});
}

} // namespace Vantle::Test
