#pragma once

#include "gui/lib/color.h"
#include "gui/lib/font_desc.h"
#include "gui/lib/shared_pointer.h"

#include <cstdint>

namespace VSTGUI
{

class CBitmap;
class CGradient;
class CView;
class IController;
class UIAttributes;

using UTF8StringPtr = const char*;

// A parsed UI description as its users see it: views built from templates on
// demand, and the named resources their attributes refer to.
class IUIDescription
{
public:
    virtual ~IUIDescription() = default;

    // A new view tree for the template, null when the template does not exist.
    // The controller is asked for listeners, replacement views, sub-controllers
    // and verification while the tree is built; the caller owns the tree.
    virtual CView* createView(UTF8StringPtr templateName, IController* controller) const = 0;
    // The template's own attributes (its size among them), null when absent.
    virtual const UIAttributes* getViewAttributes(UTF8StringPtr templateName) const = 0;

    virtual CBitmap* getBitmap(UTF8StringPtr name) const = 0;
    virtual CFontRef getFont(UTF8StringPtr name) const = 0;
    virtual bool getColor(UTF8StringPtr name, CColor& color) const = 0;
    virtual CGradient* getGradient(UTF8StringPtr name) const = 0;
    // The control tag of that name, -1 when it has none.
    virtual int32_t getTagForName(UTF8StringPtr name) const = 0;
    // The current controller while a tree is being built, else null.
    virtual IController* getController() const = 0;
};

} // namespace VSTGUI
