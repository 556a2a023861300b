// A reset of the whole engine: whatever bad value a voice, a pin or an effect carries, the
// engine afterwards plays the same notes exactly as a new engine at that rate does, without
// allocating.

#include "tests/graph/engine_rig.h"

#include "audiocore/component.h"
#include "audiocore/make_id.h"
#include "components/modulation/matrix/processor.h"
#include "components/modulation/pin_lists.h"
#include "components/voicing/master/voice_table.h"
#include "parameter/component_ids.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace
{

namespace Id = Tolvek::Parameter::ComponentId;
namespace Mod = Tolvek::Components::Modulation;
namespace Master = Tolvek::Components::Voicing::Master;
using Vantle::Test::EngineRig;
using Vantle::Test::StereoRender;

constexpr int16_t kKey = 57;

// Nothing random: both oscillators restart their phases at every note, the noise is off. All
// three effects on, and a user slot from poly pressure that turns the amplifier down as the
// pressure rises (untouched at pressure 0).
void repeatablePatch(EngineRig& rig)
{
    rig.set("Osc1.Trigger", "On");
    rig.set("Osc2.Trigger", "On");
    rig.set("Noise.Active", "Off");
    rig.set("Filter.Resonance", "0.8");
    rig.set("Distortion.Active", "On");
    rig.set("Gate.Active", "On");
    rig.set("Delay.Active", "On");
    rig.set("Slot1.Source", "PolyPressure");
    rig.set("Slot1.Target", "Amp.Volume");
    rig.set("Slot1.Depth", "-100");
    rig.set("Slot1.Active", "On");
}

Mod::Matrix::Processor& matrixOf(EngineRig& rig, int16_t voice)
{
    return static_cast<Mod::Matrix::Processor&>(*rig.runner.voiceMaster().voice(voice));
}

float pressurePin(EngineRig& rig, int16_t voice)
{
    return matrixOf(rig, voice)
        .getPin(Tolvek::AudioCore::makeId(Mod::MatrixPin::kPolyPressure, Id::kModMatrix),
                Mod::kSource)
        ->getValue();
}

StereoRender playNote(EngineRig& rig)
{
    rig.noteOn(kKey, 0.8f);
    StereoRender out = rig.render(0.15);
    rig.noteOff(kKey);
    const StereoRender tail = rig.render(0.1);
    out.left.insert(out.left.end(), tail.left.begin(), tail.left.end());
    out.right.insert(out.right.end(), tail.right.begin(), tail.right.end());
    return out;
}

// The first index where the two differ, or -1.
std::ptrdiff_t firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

int64_t frames(const StereoRender& render)
{
    return static_cast<int64_t>(render.left.size());
}

bool allFinite(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

struct Fault
{
    const char* name;
    // Puts the bad value in and returns what takes it out again (the engine's state is left
    // to the reset).
    std::function<std::function<void()>(EngineRig&)> inject;
};

const std::vector<Fault>& faults()
{
    static const std::vector<Fault> list{
        {"oscillator volume at infinity: NaN and Inf through filter, amplifier, decimators and "
         "effects",
         [](EngineRig& rig) -> std::function<void()>
         {
             auto& volume = *rig.runner.component().find(Id::kOsc1)->parameters.at(2);
             const float good = volume.normalized;
             volume.normalized = std::numeric_limits<float>::infinity();
             return [&volume, good] { volume.normalized = good; };
         }},
        {"pressure pin of every voice at 1e35: kept across notes until the next pressure",
         [](EngineRig& rig) -> std::function<void()>
         {
             for (int16_t v = 0; v < rig.runner.voiceMaster().voiceCount(); ++v)
                 matrixOf(rig, v)
                     .getPin(
                         Tolvek::AudioCore::makeId(Mod::MatrixPin::kPolyPressure, Id::kModMatrix),
                         Mod::kSource)
                     ->setValue(1e35f);
             return [] {};
         }},
    };
    return list;
}

TEST(EngineReset, NoBadValueSurvivesAndTheEnginePlaysAsANewOne)
{
    for (const double rate : {44100.0, 96000.0})
        for (const Fault& fault : faults())
        {
            SCOPED_TRACE(::testing::Message() << rate << " Hz, " << fault.name);
            EngineRig used(rate);
            repeatablePatch(used);
            const auto undo = fault.inject(used);
            const StereoRender bad = playNote(used);
            undo();
            ASSERT_TRUE(!allFinite(bad.left) || Vantle::Test::peak(bad.left) > 1e30)
                << "the fault reaches the output";
            // A note still held, and one the pedal holds, must be forgotten too.
            used.set("Voice.Sustain", "On");
            used.noteOn(kKey + 7);
            used.render(0.01);

            {
                Vantle::Test::AllocationCounter counter;
                used.runner.processor().reset();
                EXPECT_EQ(counter.count(), 0u);
            }
            used.set("Voice.Sustain", "Off");
            EXPECT_EQ(used.voicesIn(Master::kPlaying) + used.voicesIn(Master::kReleased), 0);
            EXPECT_EQ(used.runner.voiceMaster().noteStack().size(), 0u);
            EXPECT_EQ(used.runner.voiceMaster().heldNoteOffs(), 0u);
            EXPECT_TRUE(used.runner.voiceMaster().isIdle());
            for (int16_t v = 0; v < used.runner.voiceMaster().voiceCount(); ++v)
                EXPECT_EQ(pressurePin(used, v), 0.f);

            const StereoRender after = playNote(used);
            // The trance gate follows the host's timeline, so the new engine stands silent until
            // the same point of it.
            EngineRig fresh(rate);
            repeatablePatch(fresh);
            fresh.runner.render(nullptr, nullptr, used.runner.position() - frames(after));
            const StereoRender expected = playNote(fresh);

            EXPECT_TRUE(allFinite(after.left) && allFinite(after.right));
            EXPECT_GT(Vantle::Test::rmsDb(after.left), -40.0) << "the note sounds";
            EXPECT_EQ(firstDifference(after.left, expected.left), -1);
            EXPECT_EQ(firstDifference(after.right, expected.right), -1);
            EXPECT_EQ(used.runner.voiceMaster().voiceTable().lastAllocated(), 0)
                << "the first note after a reset takes the first voice, as in a new engine";
        }
}

} // namespace
