#pragma once

// A plug-in view made from the toolkit alone, for trying the window and run-loop path
// without a plug-in: a 200 x 120 frame with one knob in the middle, bound to nothing.

#include "gui/plugin-bindings/frame_editor_view.h"

#include "pluginterfaces/base/smartpointer.h"

namespace Vantle::EditorHost
{

// The knob's area in view units.
inline constexpr int kTestKnobLeft = 70;
inline constexpr int kTestKnobTop = 30;
inline constexpr int kTestKnobSize = 60;

Steinberg::IPtr<VSTGUI::FrameEditorView> makeTestView();

} // namespace Vantle::EditorHost
