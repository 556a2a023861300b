// Random pointer scripts on the product's editor, opened offscreen from the module's own
// description, fed through the frame's platform entry points as a window feeds them: presses
// and releases of all three buttons over the controls, drags, the wheel, keys, zoom steps, time
// passing, the pointer leaving or the window losing it, and the editor removed at a random
// point. Whatever happens, the host sees every beginEdit closed by its endEdit and no
// performEdit outside such a pair.

#include "editor/editor_resources.h"
#include "editor/ui_parameters.h"

#include "tests/editor/editor_controller_rig.h"
#include "tests/editor/fake_opener.h"
#include "tests/support/vst/edit_gesture_check.h"
#include "tests/support/vst/recording_component_handler.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"
#include "gui/platform/platform_factory.h"
#include "gui/plugin-bindings/vst3_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

using namespace Steinberg;
using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

// Seeds 1..kScripts, each script removing the editor after 1..kMaxSteps actions.
constexpr uint32_t kScripts = 48;
constexpr int kMaxSteps = 100;

constexpr int32_t kButtons[] = {kLButton, kLButton, kLButton, kMButton, kRButton};
constexpr uint8_t kKeys[] = {VKEY_UP,     VKEY_DOWN,  VKEY_LEFT,  VKEY_RIGHT,
                             VKEY_RETURN, VKEY_SPACE, VKEY_ESCAPE};

// The visible, mouse-enabled controls, as rectangles in frame units.
std::vector<CRect> controlAreas(CFrame& frame)
{
    std::vector<CRect> areas;
    std::function<void(CView*)> visit = [&](CView* view)
    {
        if (!view->isVisible() || !view->getMouseEnabled()) return;
        if (dynamic_cast<CControl*>(view))
        {
            CPoint origin = view->getViewSize().getTopLeft();
            view->localToFrame(origin);
            areas.emplace_back(origin, view->getViewSize().getSize());
        }
        if (CViewContainer* container = view->asViewContainer()) container->forEachChild(visit);
    };
    frame.forEachChild(visit);
    return areas;
}

class PointerScript
{
public:
    PointerScript(uint32_t seed, VST3Editor& editor, VstGuiEditController& controller)
        : random(seed)
        , editor(editor)
        , controller(controller)
    {
    }

    int pick(int count) { return static_cast<int>(random() % static_cast<uint32_t>(count)); }
    int32_t heldButtons() const { return held; }

    // One action; true when it was a press while another button was held.
    bool step()
    {
        CFrame& frame = *editor.getFrame();
        const int action = pick(100);
        if (action < 25) return press(frame, kButtons[pick(5)]);
        if (action < 45)
            release(frame, held ? heldButton() : kButtons[pick(5)]);
        else if (action < 70)
            moveTo(frame, somewhere(frame), 1 + pick(6));
        else if (action < 80)
        {
            const CPoint at = somewhere(frame);
            frame.platformOnMouseWheel(at, CMouseWheelAxis::Vertical, pick(2) ? 1.f : -1.f,
                                       modifiers());
        }
        else if (action < 85)
        {
            VstKeyCode key;
            key.virt = kKeys[pick(7)];
            key.modifier = pick(5) == 0 ? MODIFIER_SHIFT : 0;
            frame.platformOnKeyDown(key);
        }
        else if (action < 90)
            getPlatformFactory().getTimerQueue().advance(1 + static_cast<uint32_t>(pick(200)));
        else if (action < 94)
            controller.setParamNormalized(kZoomFactorTag, pick(5) / 4.);
        else if (action < 97)
            frame.platformOnMouseExited();
        else
        {
            // The window lost the pointer: the buttons it held are gone with it.
            frame.platformOnMouseCancel();
            held = 0;
        }
        return false;
    }

private:
    int32_t modifiers()
    {
        const int m = pick(20);
        return m == 0 ? kShift : m == 1 ? kControl : m == 2 ? kAlt : 0;
    }

    int32_t heldButton()
    {
        for (;;)
            if (const int32_t b = kButtons[pick(5)]; held & b) return b;
    }

    // Three times in four inside a control, else anywhere in the frame; in pixels. The
    // controls are looked up again now and then, as pages come and go.
    CPoint somewhere(CFrame& frame)
    {
        if (lookups++ % 8 == 0) areas = controlAreas(frame);
        CRect area = frame.getUnitSize();
        if (!areas.empty() && pick(4) != 0)
            area = areas[static_cast<size_t>(pick(int(areas.size())))];
        const CPoint units(area.left + pick(1000) / 1000. * area.getWidth(),
                           area.top + pick(1000) / 1000. * area.getHeight());
        return frame.getTransform().transform(units);
    }

    void moveTo(CFrame& frame, CPoint to, int steps)
    {
        const CPoint from = pointer;
        for (int i = 1; i <= steps; ++i)
        {
            pointer =
                CPoint(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
            frame.platformOnMouseMoved(pointer, held | modifiers());
        }
    }

    bool press(CFrame& frame, int32_t button)
    {
        if (held & button)
        {
            release(frame, button);
            return false;
        }
        const bool whileHeld = held != 0;
        moveTo(frame, somewhere(frame), 1);
        held |= button;
        frame.platformOnMouseDown(pointer, held | modifiers() | (pick(20) == 0 ? kDoubleClick : 0));
        return whileHeld;
    }

    void release(CFrame& frame, int32_t button)
    {
        held &= ~button;
        frame.platformOnMouseUp(pointer, button | modifiers());
    }

    std::mt19937 random;
    VST3Editor& editor;
    VstGuiEditController& controller;
    CPoint pointer;
    int32_t held = 0;
    std::vector<CRect> areas;
    int lookups = 0;
};

TEST(EditorGestures, RandomPointerScriptsCloseEveryEditTheyBegin)
{
    const FakeOpener opener; // the product menu's links
    EditorControllerRig rig;
    registerEditorResources();
    IPtr<RecordingComponentHandler> handler = owned(new RecordingComponentHandler);
    rig.controller->setComponentHandler(handler);

    int begun = 0;
    int secondPressesDuringAnEdit = 0;
    int removedDuringAnEdit = 0;
    for (uint32_t seed = 1; seed <= kScripts; ++seed)
    {
        SCOPED_TRACE(seed);
        handler->clear();
        IPtr<IPlugView> view = owned(rig.controller->createView("editor"));
        auto* editor = dynamic_cast<VST3Editor*>(view.get());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->open());
        rig.controller->editorAttached(editor);

        PointerScript script(seed, *editor, *rig.controller);
        const int steps = 1 + script.pick(kMaxSteps);
        for (int i = 0; i < steps; ++i)
        {
            const bool editing = checkEditGestures(handler->records()).open > 0;
            if (script.step() && editing) ++secondPressesDuringAnEdit;
        }
        if (checkEditGestures(handler->records()).open > 0) ++removedDuringAnEdit;
        rig.controller->editorRemoved(editor);
        editor->close();

        const EditGestureReport report = checkEditGestures(handler->records());
        EXPECT_EQ(report.fault, "");
        EXPECT_EQ(report.open, 0) << "edits still open after the editor was removed";
        begun += report.begun;
    }
    rig.controller->setComponentHandler(nullptr);
    unregisterEditorResources();

    // The scripts reach the cases that matter: many edits, presses of a second button in the
    // middle of one, and removals in the middle of one (measured: 247, 20 and 6).
    EXPECT_GE(begun, 200);
    EXPECT_GE(secondPressesDuringAnEdit, 10);
    EXPECT_GE(removedDuringAnEdit, 4);
}

} // namespace
} // namespace Vantle::Test
