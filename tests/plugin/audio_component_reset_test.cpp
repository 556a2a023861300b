// Recovery through the host's own calls: whatever bad value the engine carries from one call
// to the next, activation, an accepted set-up and an accepted state leave the instance playing
// exactly as a new one would. And a host's parameter value that is not a finite number never
// reaches the engine.

#include "plugin/audio_component.h"
#include "tests/plugin/hosted_processor.h"

#include "audiocore/component.h"
#include "components/generator/multi_osc/processor.h"
#include "parameter/component_ids.h"

#include "pluginterfaces/base/smartpointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Steinberg::int32;
using Vantle::Test::HostedProcessor;
using Vantle::Test::tag;
namespace Id = Tolvek::Parameter::ComponentId;
namespace Osc = Tolvek::Components::Generator::MultiOsc;

// The product's processor with the engine's component tree in reach, so a test can write a
// value into a parameter that no host call could write there.
class OpenProcessor : public Vantle::AudioComponent
{
public:
    using VstImpl::AudioComponent::rootComponent;

protected:
    ~OpenProcessor() override = default;
};

class OpenHost : public HostedProcessor
{
public:
    OpenHost()
        : HostedProcessor(make())
    {
    }

    Tolvek::AudioCore::ComponentParameter& parameter(int32_t moduleId, uint32_t index)
    {
        auto* self = static_cast<OpenProcessor*>(component.get());
        return *self->rootComponent()->find(moduleId)->parameters.at(index);
    }

private:
    static Steinberg::IPtr<Steinberg::Vst::IComponent> make()
    {
        return Steinberg::owned(static_cast<Steinberg::Vst::IComponent*>(new OpenProcessor));
    }
};

// Both oscillators restart their phases at every note and the noise is off: nothing random is
// left, so two instances given the same notes give the same samples.
const std::vector<std::pair<Steinberg::Vst::ParamID, double>> kRepeatablePatch{
    {tag(Osc::Param::kTrigger, Id::kOsc1), 1.0},
    {tag(Osc::Param::kTrigger, Id::kOsc2), 1.0},
    {tag(0, Id::kNoise), 0.0},
};

// Every effect after the voices on, so the bad samples pass the distortion and the trance gate
// and ring in the delay's feedback path.
const std::vector<std::pair<Steinberg::Vst::ParamID, double>> kEffectsOn{
    {tag(2, Id::kDistortion), 1.0},
    {tag(72, Id::kStepSeq), 1.0},
    {tag(2, Id::kStereoDelay), 1.0},
};

constexpr int32 kBlock = 256;
constexpr int32 kSegment = 8192;

std::vector<float> playNote(HostedProcessor& host, std::vector<float>* right)
{
    return host.render(kSegment, kBlock,
                       {{0, Vantle::VstHost::noteOnEvent(0, 60)},
                        {kSegment / 2, Vantle::VstHost::noteOffEvent(0, 60)}},
                       right);
}

bool allFinite(const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite(v)) return false;
    return true;
}

// The first index where the two differ, or -1.
std::ptrdiff_t firstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

struct EntryPoint
{
    const char* name;
    double rateAfter;
    std::function<void(OpenHost&, const std::string& savedState)> call;
};

const std::vector<EntryPoint>& entryPoints()
{
    static const std::vector<EntryPoint> points{
        {"reactivation", 48000.0,
         [](OpenHost& host, const std::string&)
         {
             host.stop();
             ASSERT_EQ(host.component->setActive(true), Steinberg::kResultOk);
             ASSERT_EQ(host.processor->setProcessing(true), Steinberg::kResultOk);
         }},
        {"set-up at another rate", 44100.0,
         [](OpenHost& host, const std::string&)
         {
             host.stop();
             ASSERT_EQ(host.setup(44100.0), Steinberg::kResultOk);
             ASSERT_EQ(host.component->setActive(true), Steinberg::kResultOk);
             ASSERT_EQ(host.processor->setProcessing(true), Steinberg::kResultOk);
         }},
        {"set-up at the same rate, still active", 48000.0,
         [](OpenHost& host, const std::string&)
         { ASSERT_EQ(host.setup(48000.0), Steinberg::kResultOk); }},
        // A host may load a state while the audio thread runs: no stop around it.
        {"state loaded while processing", 48000.0,
         [](OpenHost& host, const std::string& saved)
         { ASSERT_EQ(host.loadState(saved), Steinberg::kResultOk); }},
    };
    return points;
}

// Oscillator 1's Volume set to a value outside every range: its output turns Inf and NaN,
// which the filter, the amplifier's glide, the decimators and the delay's rings take in.
TEST(AudioComponentReset, EveryEntryPointLeavesNoBadValueAndPlaysAsANewInstance)
{
    for (const float bad : {std::numeric_limits<float>::infinity(), 1e35f})
    {
        for (const EntryPoint& point : entryPoints())
        {
            SCOPED_TRACE(std::string(point.name) + ", volume " + std::to_string(bad));
            OpenHost host;
            host.start(48000.0);
            host.setParameters(kRepeatablePatch);
            host.setParameters(kEffectsOn);
            const std::string saved = host.state();

            auto& volume = host.parameter(Id::kOsc1, Osc::Param::kVolume);
            const float good = volume.normalized;
            volume.normalized = bad;
            std::vector<float> poisonedRight;
            const auto poisoned = playNote(host, &poisonedRight);
            volume.normalized = good;
            if (bad > 1e36f)
                ASSERT_FALSE(allFinite(poisoned)) << "the fault must reach the output";
            else
                ASSERT_GT(*std::max_element(poisoned.begin(), poisoned.end()), 1e30f);

            point.call(host, saved);
            std::vector<float> right;
            const auto left = playNote(host, &right);

            HostedProcessor fresh(
                Steinberg::owned(static_cast<Steinberg::Vst::IComponent*>(new OpenProcessor)));
            fresh.start(point.rateAfter);
            fresh.setParameters(kRepeatablePatch);
            fresh.setParameters(kEffectsOn);
            std::vector<float> freshRight;
            const auto expected = playNote(fresh, &freshRight);

            EXPECT_TRUE(allFinite(left) && allFinite(right));
            EXPECT_GT(Vantle::Test::rmsDb(left), -40.0) << "the note sounds";
            EXPECT_EQ(firstDifference(left, expected), -1);
            EXPECT_EQ(firstDifference(right, freshRight), -1);
        }
    }
}

// Two of the runs a host's automation test reduced to: amp envelope times and levels changed
// during a note, in 32-sample calls (segment: rate, block, channel, key; then the points).
// While the envelope can be driven out of its range this way they leave the engine
// non-finite; whatever they leave, the next activation starts clean. Not relied on alone:
// once the envelope holds, the runs make no fault to recover from.
struct AutomationPoint
{
    int32 at;
    Steinberg::Vst::ParamID id;
    double value;
};
struct AutomationRun
{
    const char* name;
    double rate;
    int32 block;
    Steinberg::int16 channel;
    Steinberg::int16 key;
    std::vector<AutomationPoint> points;
};

const std::vector<AutomationRun> kAmpEnvelopeRuns{
    {"synced times",
     96000.0,
     1024,
     12,
     3,
     {{0, 131076, 0.827397168},
      {0, 393220, 0.541115284},
      {0, 262148, 0.779491246},
      {160, 327684, 0.517832816},
      {608, 393220, 0.0589849837}}},
    {"free times",
     44100.0,
     1024,
     13,
     52,
     {{0, 65540, 0.026150971}, {256, 4, 0.258585281}, {288, 131076, 0.613076950}}},
};

// Replays one segment: 32-sample calls, the note on at offset 10 of the first and off at
// offset 10 of the last, the points of each call at its offset 0. Returns the left channel.
std::vector<float> replay(HostedProcessor& host, const AutomationRun& run)
{
    constexpr int32 kCall = 32;
    Vantle::Test::ProcessDataBuilder block(kCall);
    Vantle::VstHost::HostEventList events;
    block.withEvents(&events).withContext(run.rate, 120.0, 0.0);
    std::vector<float> left;
    for (int32 at = 0; at < run.block; at += kCall)
    {
        Vantle::VstHost::HostParameterChanges changes;
        for (const AutomationPoint& p : run.points)
            if (p.at == at) changes.addPoint(p.id, 0, p.value);
        events.clear();
        if (at == 0) events.add(Vantle::VstHost::noteOnEvent(10, run.key, 0.5f, run.channel - 1));
        if (at + kCall >= run.block)
            events.add(Vantle::VstHost::noteOffEvent(10, run.key, 0.f, run.channel - 1));
        block.withParameterChanges(&changes).setNumSamples(kCall);
        EXPECT_EQ(host.processor->process(block.data()), Steinberg::kResultOk);
        const auto out = block.output(0);
        left.insert(left.end(), out.begin(), out.end());
        block.advanceTransport();
    }
    return left;
}

TEST(AudioComponentReset, AmpEnvelopeAutomationRunsLeaveNothingBehindAReactivation)
{
    for (const AutomationRun& run : kAmpEnvelopeRuns)
    {
        SCOPED_TRACE(run.name);
        OpenHost host;
        host.start(run.rate, run.block);
        const auto during = replay(host, run);
        RecordProperty(std::string("non-finite during ") + run.name,
                       allFinite(during) ? "no" : "yes");

        host.stop();
        ASSERT_EQ(host.setup(48000.0), Steinberg::kResultOk);
        ASSERT_EQ(host.component->setActive(true), Steinberg::kResultOk);
        ASSERT_EQ(host.processor->setProcessing(true), Steinberg::kResultOk);
        std::vector<float> right;
        const auto left = playNote(host, &right);
        EXPECT_TRUE(allFinite(left) && allFinite(right));
        EXPECT_LT(Vantle::Test::peak(left), 15.85) << "within +24 dBFS";
        EXPECT_GT(Vantle::Test::rmsDb(left), -60.0) << "the note sounds";
    }
}

// A state stream the instance refuses changes nothing, so it resets nothing either: the held
// note keeps sounding.
TEST(AudioComponentReset, RefusedStateLeavesTheSoundAlone)
{
    OpenHost host;
    host.start(48000.0);
    host.setParameters(kRepeatablePatch);
    host.render(kBlock, kBlock, {{0, Vantle::VstHost::noteOnEvent(0, 60)}});
    ASSERT_NE(host.loadState(std::string(4, '\0')), Steinberg::kResultOk);
    const auto held = host.render(kSegment, kBlock);
    EXPECT_GT(Vantle::Test::rmsDb(held), -40.0);
}

// NaN and both infinities are dropped where the host hands them over; the value before stays,
// in the engine and in the saved state.
TEST(AudioComponentReset, NonFiniteHostParameterValuesKeepTheLastValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf})
    {
        SCOPED_TRACE(bad);
        OpenHost host;
        host.start(48000.0);
        const auto cutoff = tag(0, Id::kFilter);
        host.setParameters({{cutoff, 0.3}});
        const std::string before = host.state();
        const float plainBefore = host.parameter(Id::kFilter, 0).plain;

        // Through a rendering block and through a flush alike.
        Vantle::VstHost::HostParameterChanges changes;
        changes.addPoint(cutoff, 5, bad);
        host.process(64, &changes);
        host.setParameters({{cutoff, bad}});

        EXPECT_FLOAT_EQ(host.parameter(Id::kFilter, 0).normalized, 0.3f);
        EXPECT_EQ(host.parameter(Id::kFilter, 0).plain, plainBefore);
        EXPECT_EQ(host.state(), before);
    }
}

} // namespace
