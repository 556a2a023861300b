/*
 * A Dependent watches the list parameter from construction until destruction. verifyView fills
 * each option menu it is given with the list's texts and makes this its listener; the last one
 * becomes `menu`. Menu choices set the parameter through valueChanged, and parameter notifications
 * move the menu through parameterChanged.
 */
#include "editor/preferences_controller.h"

#include "editor/parameter_cast.h"
#include "gui/lib/controls/option_menu.h"
#include "vst/string128.h"

namespace VSTGUI
{

using namespace Steinberg;

PreferencesController::PreferencesController(Vst::StringListParameter* parameter)
    : parameter(parameter)
    , observer(owned(new Dependent))
{
    observer->setCallback([this](FUnknown* changed, int32) { parameterChanged(changed); });
    if (parameter) parameter->addDependent(observer);
}

PreferencesController::~PreferencesController()
{
    if (parameter) parameter->removeDependent(observer);
}

CView* PreferencesController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                         const IUIDescription* /*description*/)
{
    auto* optionMenu = dynamic_cast<COptionMenu*>(view);
    if (!optionMenu || !parameter) return view;
    // stepCount is the last index, so the loop is inclusive. Example: five zoom entries give a
    // stepCount of 4, and i runs from 0 to 4.
    const int32 lastEntry = parameter->getInfo().stepCount;
    for (int32 i = 0; i <= lastEntry; ++i)
    {
        Vst::String128 text{};
        parameter->toString(parameter->toNormalized(i), text);
        optionMenu->addEntry(VstImpl::toUtf8(text), -1);
    }
    menu = optionMenu;
    menu->setListener(this);
    // The menu starts with no value set. The deferred notification later reaches parameterChanged
    // and selects the current entry.
    parameter->deferUpdate(IDependent::kChanged);
    return view;
}

void PreferencesController::valueChanged(CControl* control)
{
    if (!control || !parameter) return;
    parameter->setNormalized(static_cast<double>(control->getValueNormalized()));
}

void PreferencesController::parameterChanged(FUnknown* changedUnknown)
{
    auto* changed = Vantle::changedParameter<Vst::Parameter>(changedUnknown);
    if (!changed || !menu) return;
    // The parameter's normalized value maps onto the menu's entries directly, since both hold the
    // same entries in the same order.
    menu->setValueNormalized(static_cast<float>(changed->getNormalized()));
    menu->invalid();
}

} // namespace VSTGUI
