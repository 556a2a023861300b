/*
 * Measures one voice's filter module at the voice rate for each of the 15 filter types. The cutoff
 * is either held steady or moved every run through a target pin. Each benchmark builds the
 * component from the filter table, sets the cutoff, a second parameter and the type, and starts a
 * note. In its loop it then copies a precomputed stereo block into the voice bus 64 frames at a
 * time and calls process.
 */
#include "components/filter/processor.h"

#include "audiocore/bus_buffer.h"
#include "audiocore/connection/ipin.h"
#include "audiocore/generic_component.h"
#include "audiocore/object_creator.h"
#include "audiocore/parameter_setup.h"
#include "audiocore/processor_event.h"
#include "components/modulation/pin_lists.h"
#include "parameter/component_ids.h"
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using Tolvek::Components::Filter::Processor;

namespace
{

constexpr float kVoiceRate = 96000.f;
constexpr int32_t kRun = 64;
// One host block of 256 frames at 48 kHz, rendered at twice the rate.
constexpr int32_t kBlock = 512;

// Index order is the type order: each name is registered with its position, which becomes the
// plain value of parameter 2.
constexpr std::array<const char*, 15> kTypeNames{
    "Off",  "LP12",    "LP24",     "HP12",     "HP24",     "BP6",      "BP12",  "BS6",
    "BS12", "CombSym", "CombAsym", "AnlgLP12", "AnlgLP24", "AnlgHP12", "AnlgBP"};

// A filter-envelope stand-in: a new cutoff offset every run, so coefficients follow.
class SweepPin final : public Tolvek::AudioCore::Connection::IPin
{
public:
    void setValue(float v) noexcept override { value = v; }
    float getValue() const noexcept override { return value; }
    int32_t isBipolar() const noexcept override { return 0; }
    float neutralValue() const noexcept override { return 0.f; }
    float value = 0.f;
};

// Voice frames per second through one voice's filter module: input written into the voice
// bus (as the oscillators do), then the module's process per run of 64 frames.
void runFilterModule(benchmark::State& state, int32_t type, bool modulated)
{
    using Component =
        Tolvek::AudioCore::GenericComponent<Tolvek::AudioCore::ObjectCreator<Processor>>;
    auto component = std::make_shared<Component>();
    component->init(Tolvek::Parameter::ComponentId::kFilter,
                    Tolvek::AudioCore::makeParameterSetups(Tolvek::Parameter::FilterParameters()));
    auto processor = std::static_pointer_cast<Processor>(component->createProcessor());
    processor->setSampleRate(kVoiceRate);
    SweepPin pin;
    // Only the modulated variant plugs the pin in; otherwise the cutoff target is left as the
    // module made it.
    if (modulated)
        processor->dock.targetPins[Tolvek::Components::Modulation::FilterPin::kCutoff] = &pin;

    // The cutoff is given as 1200 in plain units and turned into the normalized value the setter
    // expects by the shared cutoff converter.
    component->setParameter(0, Tolvek::Parameter::cutoffConverter().toNormalized(1200.f));
    component->setParameter(1, 0.7f);
    component->parameters[2]->setPlain(static_cast<float>(type));
    Tolvek::AudioCore::ProcessorEvent noteOn;
    noteOn.type = Steinberg::Vst::Event::kNoteOnEvent;
    noteOn.noteOn.pitch = 60;
    noteOn.noteOn.velocity = 1.f;
    // The note-on goes through handleEvent, as the engine's events do, so key and gate are set
    // before the first run; pitch 60 gives key -0.0625.
    processor->handleEvent(noteOn);

    // The 512 input frames are computed once outside the timing loop, so only copying and
    // processing are measured.
    std::vector<float> inLeft(kBlock), inRight(kBlock);
    for (std::size_t i = 0; i < inLeft.size(); ++i)
    {
        const double t = static_cast<double>(i) / kVoiceRate;
        inLeft[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * t) +
                                       0.25 * std::sin(2.0 * std::numbers::pi * 3300.0 * t));
        inRight[i] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 330.0 * t));
    }

    Tolvek::AudioCore::BusBuffer bus(2, kRun);
    Tolvek::AudioCore::EngineProcessData data;
    data.numOutputs = 1;
    data.outputs = &bus.bus();
    data.numSamples = kRun;
    int32_t runIndex = 0;
    for (auto _ : state)
    {
        for (int32_t start = 0; start < kBlock; start += kRun)
        {
            std::copy_n(inLeft.data() + start, kRun, bus.channel(0));
            std::copy_n(inRight.data() + start, kRun, bus.channel(1));
            // Steps through 0, 0.1 … 0.7. With eight runs of 64 in a 512-frame block, every block
            // sees the same eight values in the same order.
            pin.value = 0.1f * static_cast<float>(runIndex++ & 7);
            processor->process(data);
            // The position keeps rising across iterations and is never reset.
            data.position += kRun;
        }
        benchmark::DoNotOptimize(bus.channel(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    // Seconds per voice frame (shown with an SI prefix, e.g. "4.4n").
    state.counters["per_sample"] = benchmark::Counter(
        kBlock, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// BM_FilterModule_<type> with a steady cutoff, BM_FilterModule_<type>_Modulated with the
// cutoff moved every run.
const bool kRegistered = []
{
    // Runs during static initialisation, before the benchmark runner starts, and registers 30
    // benchmarks, two per type.
    for (int32_t type = 0; type < static_cast<int32_t>(kTypeNames.size()); ++type)
    {
        const std::string name =
            std::string("BM_FilterModule_") + kTypeNames[static_cast<std::size_t>(type)];
        benchmark::RegisterBenchmark(name.c_str(), runFilterModule, type, false);
        benchmark::RegisterBenchmark((name + "_Modulated").c_str(), runFilterModule, type, true);
    }
    return true;
}();

} // namespace
