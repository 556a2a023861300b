#pragma once

#include "gui/lib/controls/control_listener.h"

#include <cstdint>

namespace VSTGUI
{

class CView;
class IUIDescription;
class UIAttributes;

using UTF8StringPtr = const char*;

// What a description's builder asks while it makes views: the listener of each
// control, a view of the controller's own in place of a described one, a last
// look at every view made (children before their parent) and sub-controllers
// for the "sub-controller" attribute. The defaults leave the description alone.
class IController : public IControlListener
{
public:
    virtual int32_t getTagForName(UTF8StringPtr /*name*/, int32_t registeredTag) const
    {
        return registeredTag;
    }
    virtual IControlListener* getControlListener(UTF8StringPtr /*controlTagName*/) { return this; }
    virtual CView* createView(const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/)
    {
        return nullptr;
    }
    // Returns the view to keep: the one given or a replacement the caller then owns.
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/,
                              const IUIDescription* /*description*/)
    {
        return view;
    }
    // The caller owns what is returned.
    virtual IController* createSubController(UTF8StringPtr /*name*/,
                                             const IUIDescription* /*description*/)
    {
        return nullptr;
    }
};

} // namespace VSTGUI
