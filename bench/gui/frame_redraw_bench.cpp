/*
 * Times painting the demo scene into an offscreen surface sized from the frame's view size read
 * after zooming. One benchmark paints the whole frame on every iteration. The other changes one
 * knob's value and lets render paint what that change marked. Each benchmark builds its own scene
 * and reuses one surface across its iterations.
 */
#include "demo_scene.h"

#include "gui/platform/platform_factory.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace VSTGUI::Bench
{
namespace
{

// A full repaint of the editor-sized frame; the argument is the zoom in percent.
void BM_FrameRedraw_full(benchmark::State& state)
{
    DemoScene scene = makeDemoScene();
    scene.frame->setZoom(static_cast<double>(state.range(0)) / 100.);
    const CRect pixels = scene.frame->getViewSize();
    auto surface = getPlatformFactory().createOffscreen(static_cast<int>(pixels.getWidth()),
                                                        static_cast<int>(pixels.getHeight()), 1.);
    for (auto _ : state)
    {
        scene.frame->paint(surface->getDrawContext(), pixels);
        benchmark::DoNotOptimize(surface->getPixel(0, 0));
    }
    state.counters["views"] = static_cast<double>(scene.viewCount);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameRedraw_full)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// What a knob drag costs per move: one value change, then the dirty region only.
void BM_FrameRedraw_oneKnob(benchmark::State& state)
{
    DemoScene scene = makeDemoScene();
    scene.frame->setZoom(static_cast<double>(state.range(0)) / 100.);
    const CRect pixels = scene.frame->getViewSize();
    auto surface = getPlatformFactory().createOffscreen(static_cast<int>(pixels.getWidth()),
                                                        static_cast<int>(pixels.getHeight()), 1.);
    // A first full render means the loop measures only the region that each setValue dirties.
    scene.frame->render(surface->getDrawContext());
    // This is OSC1's first corona knob, since panels and their knobs are pushed in order.
    CControl* knob = scene.knobs.front();
    float value = 0.f;
    for (auto _ : state)
    {
        // The value steps up by 0.01 and wraps to 0 once it reaches 1, so every iteration changes
        // the knob.
        value = value >= 1.f ? 0.f : value + 0.01f;
        knob->setValue(value);
        benchmark::DoNotOptimize(scene.frame->render(surface->getDrawContext()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameRedraw_oneKnob)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace VSTGUI::Bench
