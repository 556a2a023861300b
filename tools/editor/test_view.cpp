/*
 * Builds a 200 x 120 frame with a dark background and one corona knob placed by the header's
 * constants. It returns the frame wrapped in a FrameEditorView that the caller owns.
 */
#include "tools/editor/test_view.h"

#include "gui/lib/controls/knob.h"

namespace Vantle::EditorHost
{

Steinberg::IPtr<VSTGUI::FrameEditorView> makeTestView()
{
    using namespace VSTGUI;
    auto frame = std::make_unique<CFrame>(CRect(0., 0., 200., 120.));
    frame->setBackgroundColor(CColor(40, 44, 52, 255));
    auto* knob = new CKnob(CRect(kTestKnobLeft, kTestKnobTop, kTestKnobLeft + kTestKnobSize,
                                 kTestKnobTop + kTestKnobSize));
    knob->setCoronaColor(CColor(240, 160, 40, 255));
    knob->setColorHandle(CColor(230, 230, 230, 255));
    knob->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kHandleCircleDrawing);
    frame->addView(knob);
    // The frame's ownership moves into the view.
    return Steinberg::owned(new FrameEditorView(nullptr, std::move(frame)));
}

} // namespace Vantle::EditorHost
