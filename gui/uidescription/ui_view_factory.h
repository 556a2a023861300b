#pragma once

#include "gui/uidescription/view_creator.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace VSTGUI
{

// The registry from class name to view creator that a description builds its
// views through.
class UIViewFactory
{
public:
    UIViewFactory() = default;
    UIViewFactory(const UIViewFactory&) = delete;
    UIViewFactory& operator=(const UIViewFactory&) = delete;

    // A factory with a creator for every class of the toolkit.
    static const UIViewFactory& standard();

    // Replaces a creator of the same name.
    void registerViewCreator(std::unique_ptr<IViewCreator> creator);
    const IViewCreator* getViewCreator(std::string_view className) const;

    // A view of className with the attributes applied; null, with a log line,
    // for an unknown class.
    CView* createView(std::string_view className, const UIAttributes& attributes,
                      const IUIDescription* description) const;
    // Applies the attributes of className and its base classes, base first.
    bool applyAttributeValues(CView* view, std::string_view className,
                              const UIAttributes& attributes,
                              const IUIDescription* description) const;

private:
    std::map<std::string, std::unique_ptr<IViewCreator>, std::less<>> creators;
};

} // namespace VSTGUI
