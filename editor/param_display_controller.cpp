/*
 * Makes each CParamDisplay it checks show text from the edit controller. verifyView records the
 * display's tag and its parameter's units, then installs a formatter that calls formatValue.
 * formatValue asks the edit controller for the value text and appends a space and the units. Views
 * then go on to the editor.
 */
#include "editor/param_display_controller.h"

#include "editor/parameter_info_scan.h"
#include "gui/lib/controls/param_display.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "vst/string128.h"

namespace VSTGUI
{

using namespace Steinberg;

ParamDisplayController::ParamDisplayController(Vst::IEditController* editController,
                                               VST3Editor* editor, ParameterLookup lookup)
    : editController(editController)
    , editor(editor)
    , lookup(std::move(lookup))
{
}

IControlListener* ParamDisplayController::getControlListener(UTF8StringPtr /*controlTagName*/)
{
    return editor ? static_cast<IController*>(editor) : nullptr;
}

CView* ParamDisplayController::verifyView(CView* view, const UIAttributes& attributes,
                                          const IUIDescription* description)
{
    if (auto* display = dynamic_cast<CParamDisplay*>(view))
    {
        tag = static_cast<Vst::ParamID>(display->getTag());
        units = getParameterInfoUnits(editController, tag);
        // The formatter keeps this controller's pointer, so the controller has to outlive the
        // display.
        display->setValueToStringFunction2(
            [this](float value, std::string& text, CParamDisplay*)
            {
                text = formatValue(value);
                return true;
            });
    }
    return editor ? editor->verifyView(view, attributes, description) : view;
}

std::string ParamDisplayController::formatValue(float value) const
{
    std::string text;
    Vst::String128 valueText{};
    if (editController && editController->getParamStringByValue(tag, static_cast<double>(value),
                                                                valueText) == kResultOk)
        text = VstImpl::toUtf8(valueText);
    // The space and units are added even when the value text fails, giving for example " dB".
    text += ' ';
    text += units;
    return text;
}

} // namespace VSTGUI
