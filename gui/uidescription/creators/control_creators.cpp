#include "gui/lib/controller.h"
#include "gui/lib/controls/on_off_button.h"
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/iuidescription.h"
#include "gui/uidescription/ui_view_factory.h"
#include "gui/uidescription/uidescription_log.h"

#include <memory>
#include <string>

namespace VSTGUI
{
namespace
{

void applyControl(CControl& control, const UIAttributes& a, const IUIDescription* d)
{
    // Range first: the default and the value are clamped to it. Then the listener, then the
    // tag: setting the tag tells the listener, and an editor binds the control to its parameter
    // then (also where a sub-controller keeps the view to itself), exchanging values by the
    // range the control already has.
    if (auto v = floatAttribute(a, "min-value")) control.setMin(*v);
    if (auto v = floatAttribute(a, "max-value")) control.setMax(*v);
    if (auto v = floatAttribute(a, "default-value")) control.setDefaultValue(*v);
    if (auto v = floatAttribute(a, "wheel-inc-value")) control.setWheelInc(*v);
    const auto* tagName = a.getAttributeValue("control-tag");
    if (IController* controller = d ? d->getController() : nullptr)
        control.setListener(controller->getControlListener(tagName ? tagName->c_str() : ""));
    if (tagName && !tagName->empty() && d)
    {
        const int32_t tag = d->getTagForName(tagName->c_str());
        if (tag != -1)
            control.setTag(tag);
        else
            logUIDescription({"control tag '", *tagName, "' is not defined"});
    }
}

} // namespace

void registerControlCreators(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<CControl>>(
        "CControl", "CView", nullptr, applyControl));
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<COnOffButton>>(
        "COnOffButton", "CControl",
        [](const UIAttributes&, const IUIDescription*) -> CView* { return new COnOffButton({}); },
        nullptr));
}

} // namespace VSTGUI
