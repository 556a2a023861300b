// The whole engine graph rendered as the plug-in renders it, without a host: 256-frame host
// blocks at 48 kHz cut into runs of 32, the voices at 96 kHz. Three loads and a reset:
//   Init - one note of the default patch;
//   Full - sixteen notes of a heavy patch: both oscillators at density 9 with spread and
//          width, noise on, the "AnlgLP24" ladder with its envelope and an LFO on the cutoff
//          through a user slot, all eight user slots busy, distortion, trance gate and delay;
//   Idle - the heavy patch after every note, release and echo has died away;
//   Reset - one reset of the heavy patch with its sixteen notes sounding.
// Items are host frames (resets for Reset). "realtime" is audio seconds rendered per CPU second on
// one core; "host_sample" is the CPU time per host frame.

#include "tools/engine/engine_runner.h"
#include "tools/engine/parameter_directory.h"

#include <benchmark/benchmark.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

namespace
{

using Vantle::Tools::EngineEvent;
using Vantle::Tools::EngineRunner;

constexpr double kRate = 48000.0;
constexpr int64_t kBlock = 256;

void set(EngineRunner& runner, std::string_view address, std::string_view value)
{
    const auto ref = Vantle::Tools::findParameter(address);
    const auto normalized =
        ref ? Vantle::Tools::normalizedFromText(*ref->spec, value) : std::nullopt;
    if (!normalized)
    {
        std::fprintf(stderr, "engine_bench: no value %.*s for %.*s\n", int(value.size()),
                     value.data(), int(address.size()), address.data());
        std::abort();
    }
    runner.setParameter(ref->tag, *normalized);
}

void heavyPatch(EngineRunner& r)
{
    for (const char* osc : {"Osc1", "Osc2"})
    {
        const std::string name(osc);
        set(r, name + ".Density", "9");
        set(r, name + ".Spread", "35");
        set(r, name + ".Width", "80");
    }
    set(r, "Osc2.Pitch", "-12");
    set(r, "Mixer.Noise", "30");
    set(r, "Filter.Type", "AnlgLP24");
    set(r, "Filter.Cutoff", "900");
    set(r, "Filter.Resonance", "40");
    set(r, "FilterEnv.Attack", "0.01");
    set(r, "FilterEnv.Decay", "0.8");
    set(r, "FilterEnv.Sustain", "30");
    set(r, "Route22.Depth", "60");
    set(r, "AmpEnv.Release", "0.3");

    struct Slot
    {
        const char* slot;
        const char* source;
        const char* target;
        const char* depth;
    };
    const Slot slots[] = {
        {"Slot1", "Lfo1", "Filter.Cutoff", "30"},    {"Slot2", "Lfo2", "Osc1.Pitch", "2"},
        {"Slot3", "ModEnv", "Osc2.Spread", "40"},    {"Slot4", "Velocity", "Amp.VelAmt", "50"},
        {"Slot5", "ModWheel", "Filter.Reso", "20"},  {"Slot6", "KeyTrack", "Mixer.O1:O2", "30"},
        {"Slot7", "AfterTouch", "Osc1.Width", "50"}, {"Slot8", "FilterEnv", "Noise.Color", "40"},
    };
    for (const Slot& s : slots)
    {
        const std::string name(s.slot);
        set(r, name + ".Source", s.source);
        set(r, name + ".Target", s.target);
        set(r, name + ".Depth", s.depth);
    }
    set(r, "Lfo1.Rate", "3");
    set(r, "Lfo2.Rate", "5.5");

    set(r, "Distortion.Active", "On");
    set(r, "Distortion.Amount", "30");
    set(r, "Distortion.Drive", "25");
    set(r, "Gate.Active", "On");
    set(r, "Delay.Active", "On");
    set(r, "Delay.FeedBack", "40");
}

void playSixteen(EngineRunner& r)
{
    for (int16_t i = 0; i < 16; ++i)
        r.apply(EngineEvent::noteOn(r.position(), static_cast<int16_t>(36 + 3 * i), 0.8f));
}

void renderSeconds(EngineRunner& r, double seconds)
{
    r.render(nullptr, nullptr, static_cast<int64_t>(seconds * kRate));
}

void runBlocks(benchmark::State& state, EngineRunner& runner)
{
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    for (auto _ : state)
    {
        runner.render(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBlock) / kRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["host_sample"] = benchmark::Counter(
        static_cast<double>(kBlock),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_Engine_Init(benchmark::State& state)
{
    EngineRunner runner(kRate);
    runner.apply(EngineEvent::noteOn(0, 64, 0.8f));
    renderSeconds(runner, 0.1);
    runBlocks(state, runner);
}
BENCHMARK(BM_Engine_Init);

static void BM_Engine_Full(benchmark::State& state)
{
    EngineRunner runner(kRate);
    heavyPatch(runner);
    renderSeconds(runner, 0.01);
    playSixteen(runner);
    renderSeconds(runner, 0.5);
    runBlocks(state, runner);
}
BENCHMARK(BM_Engine_Full);

static void BM_Engine_Idle(benchmark::State& state)
{
    EngineRunner runner(kRate);
    heavyPatch(runner);
    renderSeconds(runner, 0.01);
    playSixteen(runner);
    renderSeconds(runner, 0.5);
    for (int16_t i = 0; i < 16; ++i)
        runner.apply(EngineEvent::noteOff(runner.position(), static_cast<int16_t>(36 + 3 * i)));
    // Idle once the root has reported silence for longer than the delay's ring (3.04 s), so
    // the last echo has gone too; two minutes at most.
    int64_t silent = 0;
    for (int64_t n = 0; n < static_cast<int64_t>(120 * kRate) && silent < 4 * kRate; n += kBlock)
    {
        runner.render(nullptr, nullptr, kBlock);
        silent = runner.silenceFlags() == 3u ? silent + kBlock : 0;
    }
    if (silent < 4 * kRate) state.SkipWithError("the engine never went idle");
    runBlocks(state, runner);
}
BENCHMARK(BM_Engine_Idle);

// One reset of the engine with the heavy patch and sixteen notes sounding: what the first
// process call after an activation, an accepted set-up or a loaded state pays before it
// renders (the delay's rings cleared included, so it grows with the rate). Items are resets.
static void BM_Engine_Reset(benchmark::State& state)
{
    EngineRunner runner(static_cast<double>(state.range(0)));
    heavyPatch(runner);
    renderSeconds(runner, 0.01);
    playSixteen(runner);
    renderSeconds(runner, 0.5);
    for (auto _ : state)
    {
        runner.processor().reset();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Engine_Reset)->Arg(48000)->Arg(96000)->Unit(benchmark::kMicrosecond);

#if defined(__GLIBC__)
// Not a timing: the heap one more instance holds at 96 kHz (component tree, processor tree of
// sixteen voices, the set-up's buffers and delay rings), beyond the wavetables every instance
// shares, which the first instance has already built. Reported in MB.
static void BM_Engine_InstanceMemory(benchmark::State& state)
{
    const auto heapInUse = []
    {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    EngineRunner first(96000.0);
    double bytes = 0.0;
    for (auto _ : state)
    {
        const double before = heapInUse();
        EngineRunner second(96000.0);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(&second);
    }
    state.counters["instance_MB"] = bytes / (1024.0 * 1024.0);
}
BENCHMARK(BM_Engine_InstanceMemory)->Iterations(1);
#endif
