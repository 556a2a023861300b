/*
 * Maps description attributes onto a view switch container and registers its creator under the
 * base name CViewContainer. The apply function hands the container the description and its current
 * controller, then the template list, the switch control tag and a bounded animation time.
 */
#include "gui/uidescription/creators/creator_support.h"
#include "gui/uidescription/creators/standard_view_creators.h"
#include "gui/uidescription/iuidescription.h"
#include "gui/uidescription/ui_view_factory.h"
#include "gui/uidescription/ui_view_switch_container.h"
#include "gui/uidescription/uidescription_log.h"

#include <memory>

namespace VSTGUI
{
namespace
{

// Longer fades would be a description's typo, and keep the old page alive.
constexpr int32_t kMaxAnimationMs = 10000;

void applySwitchContainer(UIViewSwitchContainer& container, const UIAttributes& a,
                          const IUIDescription* d)
{
    // Runs on every apply, also with a null description, which passes a null controller.
    container.setPageSource(d, d ? d->getController() : nullptr);
    if (auto names = a.getStringArrayAttribute("template-names"))
        container.setTemplateNames(std::move(*names));
    if (const auto* tagName = a.getAttributeValue("template-switch-control");
        tagName && !tagName->empty() && d)
    {
        const int32_t tag = d->getTagForName(tagName->c_str());
        if (tag == -1) logUIDescription({"switch control tag '", *tagName, "' is not defined"});
        // An undefined tag is logged but still passed on as -1.
        container.setSwitchControlTag(tag);
    }
    // Times outside 0 to kMaxAnimationMs are ignored; 15000 keeps the previous time.
    if (auto v = a.getIntegerAttribute("animation-time"); v && *v >= 0 && *v <= kMaxAnimationMs)
        container.setAnimationTime(static_cast<uint32_t>(*v));
}

} // namespace

void registerViewSwitchContainerCreator(UIViewFactory& factory)
{
    factory.registerViewCreator(std::make_unique<FunctionViewCreator<UIViewSwitchContainer>>(
        "UIViewSwitchContainer", "CViewContainer",
        [](const UIAttributes&, const IUIDescription*) -> CView*
        { return new UIViewSwitchContainer({}); },
        applySwitchContainer));
}

} // namespace VSTGUI
