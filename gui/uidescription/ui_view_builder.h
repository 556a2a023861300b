#pragma once

#include "gui/uidescription/ui_view_node.h"

#include <string_view>

namespace VSTGUI
{

class CView;
class IController;
class UIDescription;

// Turns a template's nodes into views, asking the controller in charge at each
// node: a sub-controller for "sub-controller" (in charge of that view and its
// subtree, and owned by the view), a view of its own for "custom-view-name",
// and, once a view's children are built and added, verifyView, which may
// replace the view. A node naming "template" is that template's view with the
// node's attributes over it.
class UIViewBuilder
{
public:
    explicit UIViewBuilder(const UIDescription& description)
        : description(description)
    {
    }

    // The caller owns the result; null when the root could not be made.
    CView* buildTemplate(std::string_view name, const UIViewNode& root,
                         IController* controller) const;

private:
    CView* build(const UIViewNode& node) const;
    CView* makeView(const UIViewNode& node, std::string& className) const;
    CView* expandTemplate(std::string_view name, std::string& className) const;
    void addChildren(CView* view, const UIViewNode& node) const;

    const UIDescription& description;
};

} // namespace VSTGUI
