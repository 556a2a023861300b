// The modulation part of a voice: the matrix, the mixer, fifteen fixed
// routes and eight user slots, with probes standing in for the modules that
// make sound (they only read and write their pins). What is left is the
// per-run cost of modulation that every voice pays, and the cost of a
// note-on, which resolves every slot's pins.

#include "tests/graph/voice_fixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Vantle::Test;

namespace
{

std::unique_ptr<ProbeVoice> makeBusyVoice()
{
    auto voice = std::make_unique<ProbeVoice>();
    voice->setSlot(Id::kSlot1, "Lfo1", "Osc1.Pitch", 20.f);
    voice->setSlot(Id::kSlot2, "ModWheel", "Amp.VelAmt", 50.f);
    voice->setSlot(Id::kSlot3, "AmpEnv", "Slot1.Depth", -40.f);
    voice->setSlot(Id::kSlot4, "Velocity", "Filter.Cutoff", 70.f);
    voice->setSlot(Id::kSlot5, "PolyPressure", "Amp.Volume", 100.f);
    voice->setSlot(Id::kSlot6, "Lfo2", "Mixer.O1:O2", 30.f);
    voice->setSlot(Id::kSlot7, "KeyTrack", "Osc2.Sync", 10.f);
    voice->setSlot(Id::kSlot8, "FilterEnv", "Filter.Reso", 5.f);
    voice->setPlain(Id::kSlot1, Mod::Slot::Param::kSync, 14.f);
    voice->driver.noteOn(60);
    return voice;
}

} // namespace

// Runs of 64 voice samples (32 host samples at twice the rate) over N voices.
static void BM_ModulationVoice_Run(benchmark::State& state)
{
    std::vector<std::unique_ptr<ProbeVoice>> voices;
    for (int64_t i = 0; i < state.range(0); ++i)
        voices.push_back(makeBusyVoice());
    for (auto _ : state)
    {
        for (auto& voice : voices)
            voice->driver.run(kVoiceRun);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * kVoiceRun);
}
BENCHMARK(BM_ModulationVoice_Run)->Arg(1)->Arg(16);

// One note-on: every slot detaches from its pins and attaches again.
static void BM_ModulationVoice_NoteOn(benchmark::State& state)
{
    auto voice = makeBusyVoice();
    int16_t pitch = 40;
    for (auto _ : state)
    {
        voice->driver.noteOn(pitch);
        pitch = static_cast<int16_t>(pitch == 80 ? 40 : pitch + 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ModulationVoice_NoteOn);
