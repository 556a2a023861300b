#pragma once

// The module's embedded UI description, parsed once, and a walk over its views.

#include "tests/resources/json_tree.h"

#include <functional>
#include <string>
#include <string_view>

namespace Vantle::Test
{

// The bytes of the module resource `name`; empty when there is none.
std::string_view embeddedResource(std::string_view name);

// The description's top object (inside "vstgui-ui-description"); fails the
// calling test when it does not parse.
const JsonNode& vantleDescription();

struct ViewVisit
{
    const std::string& cls;
    const JsonNode& attributes;
    const std::string& path; // template / class / class ... for messages
};

// Every view of every template, parents before children, in creation order.
void forEachView(const JsonNode& description, const std::function<void(const ViewVisit&)>& visit);

// One view's subtree, children before parents as a builder verifies them.
// With skipSubControllerSubtrees, a descendant that names its own
// sub-controller is left out with everything under it: another controller
// verifies those views.
void forEachViewChildrenFirst(const JsonNode& view, const std::string& cls,
                              const std::function<void(const ViewVisit&)>& visit,
                              bool skipSubControllerSubtrees);

} // namespace Vantle::Test
