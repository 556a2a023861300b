// Opening the product's editor from its embedded description: the "Editor"
// template built, put in a frame at a zoom and painted in full once, as a
// host window's first expose paints it. Target: below 100 ms at 200 %.

#include "gui/lib/controller.h"
#include "gui/lib/frame.h"
#include "gui/platform/offscreen_render.h"
#include "gui/platform/resource_reader.h"
#include "gui/uidescription/uidescription.h"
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

} // namespace
