// The product's description opened by VST3Editor on the plug-in's own edit
// controller: every described control follows its parameter in the units the
// description gives it, and the power icons follow their Active parameters.

#include "tests/plugin/controller_host.h"
#include "tests/resources/description_file.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/platform_factory.h"
#include "gui/platform/resource_reader.h"
#include "gui/platform/timer_queue.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/ui_view_switch_container.h"

#include "public.sdk/source/vst/vsteditcontroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace
{

using namespace VSTGUI;

// Visits the view before its children, then recurses into each child of any container, so the
// whole subtree under the starting view is seen in pre-order.
void collect(CView* view, const std::function<void(CView*)>& visit)
{
    visit(view);
    if (auto* container = view->asViewContainer())
        container->forEachChild([&](CView* child) { collect(child, visit); });
}

// Gathers every CControl in the subtree whose tag equals tag. Several controls may share one tag,
// and an empty result means none is in the tree right now.
std::vector<CControl*> controlsOn(CView* root, int32_t tag)
{
    std::vector<CControl*> found;
    collect(root,
            [&](CView* view)
            {
                if (auto* control = dynamic_cast<CControl*>(view);
                    control && control->getTag() == tag)
                    found.push_back(control);
            });
    return found;
}

class EditorOnTheController : public ::testing::Test
{
protected:
    // The reader is installed before the editor opens, so VST3Editor can load the description and
    // its images from embedded resources. An empty embedded resource is reported as missing. A
    // failing ASSERT ends SetUp early and leaves the later members null.
    void SetUp() override
    {
        setResourceReader(
            [](std::string_view name) -> std::optional<std::vector<uint8_t>>
            {
                const std::string_view bytes = Vantle::Test::embeddedResource(name);
                if (bytes.empty()) return std::nullopt;
                return std::vector<uint8_t>(bytes.begin(), bytes.end());
            });
        ASSERT_EQ(host.initialize(), Steinberg::kResultOk);
        controller = dynamic_cast<Steinberg::Vst::EditController*>(host.edit.get());
        ASSERT_NE(controller, nullptr);
        editor = Steinberg::owned(new VST3Editor(controller, "Editor", "vantle_desktop.uidesc"));
        ASSERT_TRUE(editor->open());
        frame = editor->getFrame();
    }

    // Closes the editor before releasing it, then removes the reader so no test inherits it. The
    // editor is null when SetUp stopped before creating it.
    void TearDown() override
    {
        if (editor) editor->close();
        editor = nullptr;
        setResourceReader({});
    }

    Vantle::Test::ControllerHost host;
    Steinberg::Vst::EditController* controller = nullptr;
    Steinberg::IPtr<VST3Editor> editor;
    CFrame* frame = nullptr;
};

} // namespace

// A list control shows the entry index, any other the normalized value; the
// value set is the second entry of a list and a quarter of any other range.
TEST_F(EditorOnTheController, EveryControlFollowsItsParameter)
{
    // Tags are gathered once and deduplicated by the set; controls with a negative tag are
    // skipped.
    std::set<int32_t> tags;
    collect(frame,
            [&](CView* view)
            {
                if (auto* control = dynamic_cast<CControl*>(view);
                    control && control->getTag() >= 0)
                    tags.insert(control->getTag());
            });
    EXPECT_GT(tags.size(), 80u); // the panels and the first display page
    for (int32_t tag : tags)
    {
        SCOPED_TRACE(tag);
        Steinberg::Vst::Parameter* parameter = controller->getParameterObject(tag);
        ASSERT_NE(parameter, nullptr);
        const int32_t steps = parameter->getInfo().stepCount;
        // With stepCount 4 the value is 1/4 = 0.25, the second of five entries. A continuous
        // parameter (stepCount 0) also gets 0.25.
        const double value = steps > 0 ? 1. / steps : 0.25;
        controller->setParamNormalized(tag, value);
        // A Sync or Active parameter may have swapped pages: look again.
        for (CControl* control : controlsOn(frame, tag))
        {
            // A control whose maximum equals the step count shows entry indices. With 4 steps and
            // a maximum of 4 it must read 1; every other control must read the normalized value
            // itself.
            const bool entries = steps > 1 && control->getMax() == float(steps);
            EXPECT_NEAR(control->getValue(), entries ? 1.f : float(value), 1e-5f)
                << "range " << control->getMin() << ".." << control->getMax();
        }
    }
}

TEST_F(EditorOnTheController, PowerIconsAreOrangeWhileTheirUnitIsOn)
{
    const std::pair<const char*, int32_t> units[] = {
        {"Osc1", 0x0E0001}, {"Osc2", 0x0E0002}, {"Noise", 0x20003}};
    for (const auto& unit : units)
    {
        const int32_t tag = unit.second;
        SCOPED_TRACE(unit.first);
        UIViewSwitchContainer* icon = nullptr;
        collect(frame,
                [&](CView* view)
                {
                    if (auto* s = dynamic_cast<UIViewSwitchContainer*>(view);
                        s && s->getSwitchControlTag() == tag)
                        icon = s;
                });
        // When several containers match, the last one visited is the one checked.
        ASSERT_NE(icon, nullptr);
        // A fixed point inside the icon's bounds, moved into frame coordinates because the
        // offscreen render is sampled in frame pixels.
        CPoint ring(icon->getViewSize().left + 13.5, icon->getViewSize().top + 8.5);
        icon->localToFrame(ring);
        // The units start switched on; then off and on again.
        for (double active : {-1., 0., 1.})
        {
            // -1 leaves the parameter untouched, so the first pass checks the state the units
            // start in.
            if (active >= 0.) controller->setParamNormalized(tag, active);
            // Advances the test timer queue by 200 so any transition has ended before the view
            // index and pixels are read.
            getPlatformFactory().getTimerQueue().advance(200); // past the fade
            const bool on = active != 0.;
            EXPECT_EQ(icon->getCurrentViewIndex(), on ? 1 : 0);
            const CColor pixel = renderOffscreen(*frame)->getPixel(int(ring.x), int(ring.y));
            const CColor expected = on ? CColor(0xff, 0xa5, 0x55) : CColor(0x6f, 0x6f, 0x6f);
            // A tolerance of 24 per channel absorbs blending at the sampled pixel.
            EXPECT_NEAR(pixel.red, expected.red, 24) << "active " << active;
            EXPECT_NEAR(pixel.green, expected.green, 24) << "active " << active;
            EXPECT_NEAR(pixel.blue, expected.blue, 24) << "active " << active;
        }
    }
}
