/*
 * Builds views from template nodes by recursing through build, makeView, expandTemplate and
 * addChildren. These share three pieces of state on the description: templatesInProgress (the
 * enclosing template names, outermost first), viewsBuilt (a count for the current outermost build)
 * and currentController. Two scope guards restore the template stack and the controller on every
 * return path. Because of that, a nested template or a sub-controller affects only its own
 * subtree, and the cycle check sees only the templates that enclose the current node. Views that
 * no container or verifyView adopts are deleted here.
 */
#include "gui/uidescription/ui_view_builder.h"

#include "gui/lib/controller.h"
#include "gui/lib/view_container.h"
#include "gui/uidescription/ui_view_factory.h"
#include "gui/uidescription/uidescription.h"
#include "gui/uidescription/uidescription_log.h"

#include <algorithm>
#include <memory>
#include <string>

namespace VSTGUI
{
namespace
{

// Templates inside templates deeper than this are a description's mistake,
// and each level costs stack.
constexpr size_t kMaxTemplateNesting = 16;
// Templates that name templates can multiply: ten children naming a template
// of ten children naming... The whole product editor is under a thousand
// views; a tree this large is a description gone wrong.
constexpr size_t kMaxViewsPerTree = 5000;

// Puts a controller in charge for the lifetime of the scope.
class ControllerScope
{
public:
    // Holds a reference to the controller slot and its old value, and restores that value on
    // destruction. Copying is deleted so the restore happens exactly once.
    ControllerScope(IController*& current, IController* controller)
        : current(current)
        , previous(current)
    {
        current = controller;
    }
    ~ControllerScope() { current = previous; }
    ControllerScope(const ControllerScope&) = delete;
    ControllerScope& operator=(const ControllerScope&) = delete;

private:
    IController*& current;
    IController* previous;
};

class TemplateScope
{
public:
    // Pushes the template name for the scope's lifetime, so every exit from buildTemplate pops it
    // again.
    TemplateScope(std::vector<std::string>& stack, std::string_view name)
        : stack(stack)
    {
        stack.emplace_back(name);
    }
    ~TemplateScope() { stack.pop_back(); }
    TemplateScope(const TemplateScope&) = delete;
    TemplateScope& operator=(const TemplateScope&) = delete;

private:
    std::vector<std::string>& stack;
};

// An absent attribute and an empty one are treated alike.
const std::string* nonEmptyAttribute(const UIAttributes& attributes, std::string_view name)
{
    const auto* value = attributes.getAttributeValue(name);
    return value && !value->empty() ? value : nullptr;
}

} // namespace

CView* UIViewBuilder::buildTemplate(std::string_view name, const UIViewNode& root,
                                    IController* controller) const
{
    auto& inProgress = description.templatesInProgress;
    // A name already on the stack means the template contains itself, directly or through others.
    // Otherwise up to kMaxTemplateNesting templates may be in progress, and one more is refused.
    if (std::find(inProgress.begin(), inProgress.end(), name) != inProgress.end() ||
        inProgress.size() >= kMaxTemplateNesting)
    {
        logUIDescription({"template '", name, "' contains itself or nests too deep"});
        return nullptr;
    }
    // The count is reset only by the outermost template, so nested templates draw on the same
    // budget of kMaxViewsPerTree views.
    if (inProgress.empty()) description.viewsBuilt = 0;
    TemplateScope templateScope(inProgress, name);
    ControllerScope scope(description.currentController, controller);
    return build(root);
}

CView* UIViewBuilder::build(const UIViewNode& node) const
{
    // The counter keeps rising past the limit, but only the first overflow (5001) logs, so each
    // tree gets one line. front() is the outermost template because build only runs inside
    // buildTemplate.
    if (++description.viewsBuilt > kMaxViewsPerTree)
    {
        if (description.viewsBuilt == kMaxViewsPerTree + 1)
            logUIDescription({"template '", description.templatesInProgress.front(),
                              "' grows beyond ", std::to_string(kMaxViewsPerTree), " views"});
        return nullptr;
    }
    IController* controller = description.currentController;
    std::unique_ptr<IController> subController;
    // A sub-controller is asked for only when some controller is in charge. It then runs this
    // node's creation, its children and verifyView.
    if (const auto* name = nonEmptyAttribute(node.attributes, "sub-controller"); name && controller)
        subController.reset(controller->createSubController(name->c_str(), &description));
    // Declared after subController, so this scope restores the previous controller before an
    // unused sub-controller is destroyed at return.
    ControllerScope scope(description.currentController,
                          subController ? subController.get() : controller);

    std::string className;
    CView* view = makeView(node, className);
    if (!view) return nullptr;
    addChildren(view, node);

    // verifyView runs after the children are added, so the controller sees the finished subtree.
    if (IController* current = description.currentController)
    {
        CView* verified = current->verifyView(view, node.attributes, &description);
        // A replacement that did not adopt the original leaves it to us.
        if (verified != view && !view->getParentView()) delete view;
        view = verified;
    }
    // The final view takes ownership of the sub-controller. When verifyView returned null, the
    // unique_ptr deletes the sub-controller instead.
    if (view && subController)
        view->setController(std::unique_ptr<IControlListener>(subController.release()));
    return view;
}

// Tries, in order, a template expansion, a custom view from the controller, then the factory.
// className comes back as the class whose attribute chain applies: the template root's class when
// a template was used.
CView* UIViewBuilder::makeView(const UIViewNode& node, std::string& className) const
{
    const UIViewFactory& factory = description.getViewFactory();
    className = node.className;
    if (const auto* templateName = nonEmptyAttribute(node.attributes, "template"))
    {
        CView* view = expandTemplate(*templateName, className);
        // The node's own attributes are applied on top of the template's, through the template
        // root's class chain.
        if (view) factory.applyAttributeValues(view, className, node.attributes, &description);
        return view;
    }
    IController* controller = description.currentController;
    // If the controller returns no view, the factory builds one from the node's class.
    if (nonEmptyAttribute(node.attributes, "custom-view-name") && controller)
    {
        if (CView* view = controller->createView(node.attributes, &description))
        {
            factory.applyAttributeValues(view, className, node.attributes, &description);
            return view;
        }
    }
    return factory.createView(className, node.attributes, &description);
}

CView* UIViewBuilder::expandTemplate(std::string_view name, std::string& className) const
{
    const UIViewNode* root = description.getTemplateNode(name);
    if (!root)
    {
        logUIDescription({"a view names the missing template '", name, "'"});
        return nullptr;
    }
    className = root->className;
    return buildTemplate(name, *root, description.currentController);
}

// A view that is no container gets no children; its child nodes are not built at all.
void UIViewBuilder::addChildren(CView* view, const UIViewNode& node) const
{
    auto* container = view->asViewContainer();
    if (!container) return;
    for (const auto& child : node.children)
        if (CView* childView = build(child))
            if (!container->addView(childView) && !childView->getParentView()) delete childView;
}

} // namespace VSTGUI
