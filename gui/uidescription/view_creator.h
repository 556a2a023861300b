#pragma once

#include <string_view>

namespace VSTGUI
{

class CView;
class IUIDescription;
class UIAttributes;

// Makes the views of one class and applies the attributes that class adds to
// its base class's. The factory applies the base's attributes first, so a
// creator handles only its own; attributes it does not know are left alone, and
// a value that does not parse leaves the view's default.
class IViewCreator
{
public:
    virtual ~IViewCreator() = default;
    virtual std::string_view getViewName() const = 0;
    // Empty for the root class.
    virtual std::string_view getBaseViewName() const = 0;
    // A new view of default look; the factory applies the attributes afterwards.
    virtual CView* create(const UIAttributes& attributes,
                          const IUIDescription* description) const = 0;
    // False when view is not of this creator's class.
    virtual bool apply(CView* view, const UIAttributes& attributes,
                       const IUIDescription* description) const = 0;
};

} // namespace VSTGUI
