/*
 * Each non-null parameter gets a Dependent, recorded in `observations`, that calls
 * stepCountChanged or rowHeightChanged with the changed RangeParameter. verifyView collects the
 * buttons. The other view becomes the row, whose width fixes stepCell, and both layouts are then
 * applied at once. Buttons must be verified before the row, because stepCountChanged resizes only
 * the buttons collected so far.
 */
#include "editor/pattern_controller.h"

#include "editor/parameter_cast.h"
#include "gui/lib/controls/text_button.h"
#include "gui/plugin-bindings/vst3_editor.h"

namespace VSTGUI
{

using namespace Steinberg;

PatternController::PatternController(Vst::RangeParameter* stepCountParameter,
                                     Vst::RangeParameter* rowHeightParameter, VST3Editor* editor)
    : stepCountParameter(stepCountParameter)
    , rowHeightParameter(rowHeightParameter)
    , editor(editor)
{
    observe(stepCountParameter, &PatternController::stepCountChanged);
    // Takes the maximum as the number of steps the full row holds; without the parameter the
    // default 32 stays.
    if (stepCountParameter) stepCount = stepCountParameter->getMax();
    observe(rowHeightParameter, &PatternController::rowHeightChanged);
}

PatternController::~PatternController()
{
    // Each observed parameter loses its dependent here, so every parameter must outlive this
    // controller.
    for (auto& [parameter, observer] : observations)
        parameter->removeDependent(observer);
}

void PatternController::observe(Vst::RangeParameter* parameter,
                                void (PatternController::*onChange)(Vst::RangeParameter&))
{
    if (!parameter) return;
    // The callback captures `this` and the member to call, so one helper serves both parameters.
    auto observer = owned(new Dependent(
        [this, onChange](FUnknown* changed, int32)
        {
            if (auto* range = Vantle::changedParameter<Vst::RangeParameter>(changed))
                (this->*onChange)(*range);
        }));
    // Kept so the destructor can remove exactly the dependents it added.
    observations.emplace_back(parameter, observer);
    parameter->addDependent(observer);
}

IControlListener* PatternController::getControlListener(UTF8StringPtr /*controlTagName*/)
{
    return editor ? static_cast<IController*>(editor) : nullptr;
}

CView* PatternController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                     const IUIDescription* /*description*/)
{
    if (auto* button = dynamic_cast<CTextButton*>(view))
    {
        buttons.push_back(button);
        return view;
    }
    // A later non-button view replaces the row and recomputes the cell.
    row = view;
    stepCell = row->getViewSize();
    // Example: a row 320 wide with stepCount 32 gives a cell 10 wide and, below, 20 high.
    stepCell.right = stepCell.left + (stepCell.right - stepCell.left) / stepCount;
    stepCell.bottom = stepCell.top + 2. * (stepCell.right - stepCell.left);
    // Lays out now, because binding the page triggers no notification.
    if (stepCountParameter) stepCountChanged(*stepCountParameter);
    if (rowHeightParameter) rowHeightChanged(*rowHeightParameter);
    return view;
}

void PatternController::stepCountChanged(Vst::RangeParameter& parameter)
{
    const double visibleSteps = parameter.toPlain(parameter.getNormalized());
    // Written as !(x > 0) so zero, negative and NaN counts all return before the division.
    if (!row || !(visibleSteps > 0.)) return;
    // Example: 32 steps, 16 visible, scale 2: each button becomes 20 wide and 16 of them fill 320.
    const double widthScale = stepCount / visibleSteps;
    const CCoord width = (stepCell.right - stepCell.left) * widthScale;
    for (CTextButton* button : buttons)
    {
        CRect size = button->getViewSize();
        size.right = size.left + width;
        button->setViewSize(size, true);
        button->invalid();
    }
}

void PatternController::rowHeightChanged(Vst::RangeParameter& parameter)
{
    if (!row) return;
    const CCoord cellHeight = stepCell.bottom - stepCell.top;
    // Mono (0) two cells high, stereo (1) one.
    const float share = 1.f - static_cast<float>(parameter.getNormalized());
    CRect size = row->getViewSize();
    // Example: cell height 20. Normalized 0 gives share 1 and a height of 40; normalized 1 gives
    // share 0 and a height of 20.
    size.bottom = size.top + cellHeight * static_cast<double>(share) + cellHeight;
    row->setViewSize(size, true);
}

} // namespace VSTGUI
