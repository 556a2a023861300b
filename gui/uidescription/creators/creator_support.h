#pragma once

#include "gui/lib/color.h"
#include "gui/lib/font_desc.h"
#include "gui/lib/rect.h"
#include "gui/lib/shared_pointer.h"
#include "gui/uidescription/ui_attributes.h"
#include "gui/uidescription/view_creator.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace VSTGUI
{

class CBitmap;
class CGradient;

// Resources named by an attribute, resolved through the description: colours
// by name, built-in name or "#rrggbbaa"; fonts by name or built-in name;
// bitmaps and gradients by name. Absent or unknown reads as nothing.
std::optional<CColor> colorAttribute(const UIAttributes& attributes, std::string_view name,
                                     const IUIDescription* description);
CFontRef fontAttribute(const UIAttributes& attributes, std::string_view name,
                       const IUIDescription* description);
SharedPointer<CBitmap> bitmapAttribute(const UIAttributes& attributes, std::string_view name,
                                       const IUIDescription* description);
SharedPointer<CGradient> gradientAttribute(const UIAttributes& attributes, std::string_view name,
                                           const IUIDescription* description);
std::optional<float> floatAttribute(const UIAttributes& attributes, std::string_view name);
// An angle in degrees, as radians.
std::optional<float> angleAttribute(const UIAttributes& attributes, std::string_view name);

// A style bit that a boolean attribute sets or clears.
struct StyleFlag
{
    std::string_view attribute;
    int32_t flag;
};

// style with each flag whose attribute is present set or cleared; absent ones keep their bit.
int32_t applyStyleFlags(const UIAttributes& attributes, int32_t style,
                        std::span<const StyleFlag> flags);

// The area "origin" and "size" describe; fallback supplies what is missing.
CRect describedRect(const UIAttributes& attributes, const CRect& fallback = {});

// A creator from two functions: one that makes a View (null for a class that
// is only a base) and one that applies the class's own attributes to it.
template <class View>
class FunctionViewCreator : public IViewCreator
{
public:
    using CreateFunction = CView* (*)(const UIAttributes&, const IUIDescription*);
    using ApplyFunction = void (*)(View&, const UIAttributes&, const IUIDescription*);

    FunctionViewCreator(std::string_view name, std::string_view baseName,
                        CreateFunction createFunction, ApplyFunction applyFunction)
        : name(name)
        , baseName(baseName)
        , createFunction(createFunction)
        , applyFunction(applyFunction)
    {
    }

    std::string_view getViewName() const override { return name; }
    std::string_view getBaseViewName() const override { return baseName; }
    CView* create(const UIAttributes& attributes, const IUIDescription* description) const override
    {
        return createFunction ? createFunction(attributes, description) : nullptr;
    }
    bool apply(CView* view, const UIAttributes& attributes,
               const IUIDescription* description) const override
    {
        auto* typed = dynamic_cast<View*>(view);
        if (!typed) return false;
        if (applyFunction) applyFunction(*typed, attributes, description);
        return true;
    }

private:
    std::string name;
    std::string baseName;
    CreateFunction createFunction;
    ApplyFunction applyFunction;
};

} // namespace VSTGUI
