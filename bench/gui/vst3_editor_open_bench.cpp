// Opening the editor: the description builds the template through the editor's controller
// hooks, every control is bound to its parameter, and the frame is painted whole once offscreen;
// then the editor closes. A stand-in description of editor size replaces the product's until
// that one can be read here.

#include "gui/lib/controls/knob.h"
#include "gui/lib/controls/option_menu.h"
#include "gui/lib/controls/text_label.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/ui_attributes.h"
#include "tests/gui/plugin-bindings/code_built_description.h"

#include "base/source/fstring.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace VSTGUI::Bench
{
namespace
{

// About the product's count of host parameters.
constexpr int kParameters = 200;
constexpr int kListEvery = 8;
constexpr int kListEntries = 6;

class BenchController : public Steinberg::Vst::EditController
{
public:
    BenchController()
    {
        for (int i = 0; i < kParameters; ++i)
        {
            const Steinberg::Vst::ParamID tag = static_cast<Steinberg::Vst::ParamID>(i);
            if (i % kListEvery == 0)
            {
                auto* list = new Steinberg::Vst::StringListParameter(STR16("List"), tag);
                for (int entry = 0; entry < kListEntries; ++entry)
                    list->appendString(STR16("Entry"));
                parameters.addParameter(list);
            }
            else
                parameters.addParameter(STR16("Knob"), STR16("%"), 0, 0.5, 0, tag);
        }
    }
};

// A 960 x 600 grid of groups of 64 x 64: a label and a knob, or a label and a menu on every
// list parameter; two controls per parameter, as the product pairs a vector and a bitmap knob.
class GridDescription : public Vantle::Test::CodeBuiltDescription
{
public:
    CView* createView(UTF8StringPtr name, IController* controller) const override
    {
        if (!name || std::string_view(name) != "Editor") return nullptr;
        const UIAttributes attributes;
        auto* root = new CViewContainer(CRect(0., 0., 960., 600.));
        root->setBackgroundColor(CColor(0x22, 0x22, 0x22));
        int tag = 0;
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 15; ++column, tag = (tag + 1) % kParameters)
            {
                const CRect cell(column * 64., row * 64., column * 64. + 64., row * 64. + 64.);
                auto* group = new CViewContainer(cell);
                group->setTransparency(true);
                auto* label = new CTextLabel(CRect(0., 48., 64., 64.), "LABEL");
                label->setTransparency(true);
                group->addView(controller->verifyView(label, attributes, this));
                CControl* control = nullptr;
                if (tag % kListEvery == 0)
                    control = new COptionMenu(CRect(4., 12., 60., 36.));
                else
                {
                    auto* knob = new CKnob(CRect(8., 0., 56., 48.));
                    knob->setDrawStyle(CKnob::kCoronaDrawing | CKnob::kLegacyHandleLineDrawing);
                    control = knob;
                }
                control->setListener(controller->getControlListener(nullptr));
                control->setTag(tag);
                group->addView(controller->verifyView(control, attributes, this));
                root->addView(controller->verifyView(group, attributes, this));
            }
        return controller->verifyView(root, attributes, this);
    }
};

// The argument is the zoom in percent.
void BM_VST3Editor_openAndPaint(benchmark::State& state)
{
    auto controller = Steinberg::owned(new BenchController);
    auto description = std::make_shared<GridDescription>();
    auto editor = Steinberg::owned(new VST3Editor(description, controller, "Editor"));
    editor->setZoomFactor(static_cast<double>(state.range(0)) / 100.);
    for (auto _ : state)
    {
        editor->open();
        auto surface = renderOffscreen(*editor->getFrame());
        benchmark::DoNotOptimize(surface->getPixel(0, 0));
        editor->close();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VST3Editor_openAndPaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace VSTGUI::Bench
