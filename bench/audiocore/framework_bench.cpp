// Cost of the framework itself, without any DSP: forwarding a run and an
// event through a voice-shaped tree, and routing a parameter change by tag.

#include "audiocore/generic_component.h"
#include "audiocore/make_id.h"
#include "audiocore/module_table.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{

using namespace Tolvek::AudioCore;

// A module that does no work, so only the tree walk is measured.
struct NullProcessor : Processor
{
};

using NullComponent = GenericComponent<ObjectCreator<NullProcessor>>;

std::shared_ptr<NullComponent> module(int32_t id)
{
    auto component = std::make_shared<NullComponent>();
    component->init(id, {});
    return component;
}

// root 0 -> voice master 13 -> matrix 9 -> 34 modules, plus the three
// effects after the voices: the product graph's shape.
std::shared_ptr<NullComponent> productShapedTree()
{
    auto matrix = module(9);
    for (int32_t id : {4,  5,  29, 7,  11, 32, 33, 34, 35, 10, 1,  2,  3,  6,  8,  14, 15,
                       16, 19, 20, 21, 22, 39, 40, 41, 42, 23, 24, 25, 26, 27, 28, 30, 31})
        matrix->add(module(id));
    auto master = module(13);
    master->add(matrix);
    auto root = module(0);
    root->add(master);
    for (int32_t id : {36, 44, 37})
        root->add(module(id));
    return root;
}

// One voice: the matrix and its 34 modules, one run of 64 voice samples.
void BM_Processor_voiceRun(benchmark::State& state)
{
    auto voice = productShapedTree()->find(9)->createProcessor();
    std::array<float, 64> left{}, right{};
    float* channels[] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus;
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    EngineProcessData data;
    data.numSamples = 64;
    data.numOutputs = 1;
    data.outputs = &bus;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(voice->process(data));
        data.position += data.numSamples;
    }
    state.SetItemsProcessed(state.iterations() * data.numSamples);
}
BENCHMARK(BM_Processor_voiceRun);

void BM_Processor_noteOnEvent(benchmark::State& state)
{
    auto voice = productShapedTree()->find(9)->createProcessor();
    ProcessorEvent event;
    event.type = Steinberg::Vst::Event::kNoteOnEvent;
    event.noteOn.pitch = 60;
    event.noteOn.velocity = 0.8f;
    for (auto _ : state)
    {
        voice->handleEvent(event);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Processor_noteOnEvent);

// A tag's module found by walking the tree, three levels down, then its
// setter (an index check for this module without parameters).
void BM_ObjectComposite_findDeepModule(benchmark::State& state)
{
    auto root = productShapedTree();
    const uint32_t tag = static_cast<uint32_t>(makeId(2, 31));
    for (auto _ : state)
    {
        auto target = root->find(static_cast<int32_t>(tag & 0xFFFF));
        if (target) target->setParameter(tag >> 16, 0.5f);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ObjectComposite_findDeepModule);

// The parameter router's look-up: the same module through the flat table.
void BM_ModuleTable_setParameterDeepModule(benchmark::State& state)
{
    auto root = productShapedTree();
    ModuleTable table;
    table.build(*root);
    const uint32_t tag = static_cast<uint32_t>(makeId(2, 31));
    for (auto _ : state)
        benchmark::DoNotOptimize(table.setParameter(tag, 0.5f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModuleTable_setParameterDeepModule);

} // namespace
