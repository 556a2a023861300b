/*
 * Sets the text of each CTextLabel whose control-tag attribute names the version and returns every
 * view unchanged.
 */
#include "editor/version_controller.h"

#include "gui/lib/controls/text_label.h"
#include "gui/uidescription/ui_attributes.h"

using namespace VSTGUI;

VersionController::VersionController(std::string version)
    : version(std::move(version))
{
}

CView* VersionController::verifyView(CView* view, const UIAttributes& attributes,
                                     const IUIDescription* /*description*/)
{
    // Views without a control-tag attribute, or with any other tag, are not touched.
    const std::string* tag = attributes.getAttributeValue("control-tag");
    if (tag && (*tag == "Version" || *tag == "VersionAndRevision"))
        if (auto* label = dynamic_cast<CTextLabel*>(view)) label->setText(version);
    return view;
}
