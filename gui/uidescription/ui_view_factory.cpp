/*
 * Holds the registry from class name to view creator. To build a view, the factory finds the
 * creator for the class, lets it create the view, then applies the attributes along the creator
 * chain linked by base view names, base first. A process-wide factory with the standard creators
 * registered is constructed through ProcessWide and shared by every description that names no
 * factory of its own.
 */
#include "gui/uidescription/ui_view_factory.h"

#include "gui/platform/process_wide.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/uidescription_log.h"

#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{
namespace
{

// No real class hierarchy is deeper; a longer chain is a cycle of base names.
constexpr size_t kMaxBaseChain = 16;

struct StandardFactory
{
    // Registration happens in the constructor, so anyone who gets the standard factory sees every
    // standard creator.
    StandardFactory() { registerStandardViewCreators(factory); }
    UIViewFactory factory;
};

constinit ProcessWide<StandardFactory> standardFactory;

} // namespace

const UIViewFactory& UIViewFactory::standard()
{
    return standardFactory.get().factory;
}

void UIViewFactory::registerViewCreator(std::unique_ptr<IViewCreator> creator)
{
    // A null creator is ignored. A creator with an existing name replaces the old one, which is
    // destroyed.
    if (!creator) return;
    std::string name(creator->getViewName());
    creators[name] = std::move(creator);
}

const IViewCreator* UIViewFactory::getViewCreator(std::string_view className) const
{
    // The transparent comparator lets a string_view search the map without building a string.
    auto it = creators.find(className);
    return it != creators.end() ? it->second.get() : nullptr;
}

CView* UIViewFactory::createView(std::string_view className, const UIAttributes& attributes,
                                 const IUIDescription* description) const
{
    const IViewCreator* creator = getViewCreator(className);
    if (!creator)
    {
        logUIDescription({"unknown view class '", className, "'"});
        return nullptr;
    }
    CView* view = creator->create(attributes, description);
    if (view) applyAttributeValues(view, className, attributes, description);
    return view;
}

bool UIViewFactory::applyAttributeValues(CView* view, std::string_view className,
                                         const UIAttributes& attributes,
                                         const IUIDescription* description) const
{
    if (!view) return false;
    // The walk stops at the first unknown base name or after kMaxBaseChain creators. A cycle such
    // as A naming B and B naming A fills sixteen entries and then stops.
    std::vector<const IViewCreator*> chain;
    for (const IViewCreator* creator = getViewCreator(className);
         creator && chain.size() < kMaxBaseChain;
         creator = getViewCreator(creator->getBaseViewName()))
        chain.push_back(creator);
    bool applied = false;
    // Walking in reverse applies base classes first, so derived creators override them. apply is
    // called before the ||, so every creator runs even after one has returned true.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        applied = (*it)->apply(view, attributes, description) || applied;
    return applied;
}

} // namespace VSTGUI
