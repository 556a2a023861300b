// Opening the product's editor from its embedded description, to its first
// full paint: the "Editor" template built alone in a frame, and VST3Editor
// opening it on the plug-in's own edit controller (every control bound).
// Target: below 100 ms at 200 %.

#include "gui/lib/controller.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/resource_reader.h"
#include "gui/plugin-bindings/vst3_editor.h"
#include "gui/uidescription/uidescription.h"
#include "plugin/edit_controller.h"
#include "tests/vst/config_home.h"
#include "tools/vsthost/host_application.h"
#include "vst/embedded_resources.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace VSTGUI;

class PlainController : public IController
{
public:
    void valueChanged(CControl*) override {}
};

void readEmbeddedResources()
{
    setResourceReader(
        [](std::string_view name) -> std::optional<std::vector<uint8_t>>
        {
            const auto* entry = PluginBase::findResource(PluginBase::embeddedResources(), name);
            if (!entry) return std::nullopt;
            return std::vector<uint8_t>(entry->data, entry->data + entry->size);
        });
}

// Each run reads the description and decodes its bitmaps anew, as a newly
// created editor does.
void openEditor(benchmark::State& state)
{
    readEmbeddedResources();
    const double zoom = static_cast<double>(state.range(0)) / 100.;
    PlainController controller;
    for (auto _ : state)
    {
        auto description = std::make_shared<UIDescription>("vantle_desktop.uidesc");
        if (!description->parse())
        {
            state.SkipWithError("the description does not parse");
            break;
        }
        CView* editor = description->createView("Editor", &controller);
        CFrame frame(CRect(0, 0, 960, 600));
        frame.addView(editor);
        frame.setZoom(zoom);
        const auto surface = renderOffscreen(frame);
        state.counters["pixels"] = surface->getPixelWidth() * surface->getPixelHeight();
    }
    setResourceReader({});
}
BENCHMARK(openEditor)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// As a host opens it: the plug-in's controller (its per-user files in a
// temporary folder) and a VST3Editor that reads the description, builds and
// binds the template; then the frame painted whole and the editor closed.
void openEditorOnTheController(benchmark::State& state)
{
    readEmbeddedResources();
    const Vantle::Test::ConfigHome home;
    Vantle::VstHost::HostApplication application{u"Vantle Bench Host"};
    auto controller = Steinberg::owned(new Vantle::EditController);
    if (controller->initialize(&application) != Steinberg::kResultOk)
    {
        state.SkipWithError("the controller does not start");
        return;
    }
    for (auto _ : state)
    {
        auto editor =
            Steinberg::owned(new VST3Editor(controller, "Editor", "vantle_desktop.uidesc"));
        editor->setZoomFactor(static_cast<double>(state.range(0)) / 100.);
        if (!editor->open())
        {
            state.SkipWithError("the editor does not open");
            break;
        }
        const auto surface = renderOffscreen(*editor->getFrame());
        benchmark::DoNotOptimize(surface->getPixel(0, 0));
        editor->close();
    }
    controller->terminate();
    setResourceReader({});
}
BENCHMARK(openEditorOnTheController)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
