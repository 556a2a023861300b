/*
 * Default delegate behaviour: each hook leaves the editor's own result in place. It builds no
 * custom view or sub-controller, keeps the given view, finds and hides no parameter, and does
 * nothing on open or close.
 */
#include "gui/plugin-bindings/vst3_editor_delegate.h"

namespace VSTGUI
{

VST3EditorDelegate::~VST3EditorDelegate() = default;

CView* VST3EditorDelegate::createCustomView(UTF8StringPtr /*name*/,
                                            const UIAttributes& /*attributes*/,
                                            const IUIDescription* /*description*/,
                                            VST3Editor* /*editor*/)
{
    return nullptr;
}

CView* VST3EditorDelegate::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                      const IUIDescription* /*description*/, VST3Editor* /*editor*/)
{
    return view;
}

bool VST3EditorDelegate::findParameter(const CPoint& /*pos*/, Steinberg::Vst::ParamID& /*paramID*/,
                                       VST3Editor* /*editor*/)
{
    // False lets the editor search its bound controls itself.
    return false;
}

bool VST3EditorDelegate::isPrivateParameter(const Steinberg::Vst::ParamID /*paramID*/)
{
    // False means the parameter of every control that is found is named to the host.
    return false;
}

void VST3EditorDelegate::didOpen(VST3Editor* /*editor*/) {}

void VST3EditorDelegate::willClose(VST3Editor* /*editor*/) {}

IController* VST3EditorDelegate::createSubController(UTF8StringPtr /*name*/,
                                                     const IUIDescription* /*description*/,
                                                     VST3Editor* /*editor*/)
{
    return nullptr;
}

} // namespace VSTGUI
