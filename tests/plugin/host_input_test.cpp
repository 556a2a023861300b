// What a buggy or unusual host can put into one block besides parameter values: a transport
// with a tempo or musical position that is no number, infinite, zero or negative, and note
// events whose velocity, tuning, pressure, expression value or pitch is out of range or no
// number. One bad block, then the host behaves again: the sound must stay finite and within
// +24 dBFS from then on, with every tempo-driven part of the patch in play (synced envelopes,
// LFOs, sample-and-hold slots, trance gate, synced delay) and all three effects on.

#include "tests/plugin/processor_host.h"

#include "parameter/component_ids.h"
#include "parameter/shared_converters.h"
#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_event_list.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::ProcessorHost;
using Vantle::Test::tag;
using Vantle::VstHost::noteOffEvent;
using Vantle::VstHost::noteOnEvent;
using Vantle::VstHost::polyPressureEvent;
namespace Id = Tolvek::Parameter::ComponentId;
namespace Param = Tolvek::Parameter;

constexpr double kRate = 48000.0;
constexpr int32 kBlock = 256;
constexpr int32 kBlocks = 176; // 0.94 s: the bad block, two notes after it and the delay's tail
constexpr int32 kBadBlock = 8;
constexpr int32 kNoteId = 7;
constexpr int16 kKey = 60;
constexpr double kMaxPeak = 15.848931924611133; // +24 dBFS
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr NoteExpressionTypeID kCustomExpression = 100000;

// Everything that reads the host's tempo or position is synced, and every note-borne value
// reaches the sound through a slot: velocity, pressure and the custom expression (volume, pan
// and tuning expressions have fixed routes of their own).
std::vector<std::pair<ParamID, double>> syncedPatch()
{
    const auto& source = Param::modSourceConverter();
    const auto& target = Param::modTargetConverter();
    const auto& hold = Param::instantNoteValueConverter();
    std::vector<std::pair<ParamID, double>> patch{
        {tag(2, Id::kDistortion), 1.0},
        {tag(72, Id::kStepSeq), 1.0},
        {tag(1, Id::kStepSeq), 0.0}, // gaps in the gate's pattern, so it gates
        {tag(3, Id::kStepSeq), 0.0},
        {tag(2, Id::kStereoDelay), 1.0},
        {tag(7, Id::kStereoDelay), 1.0},
        {tag(1, Id::kStereoDelay), 0.7}, // feedback: a bad sample would ring on
        {tag(4, Id::kAmpEnv), 1.0},
        {tag(4, Id::kFilterEnv), 1.0},
        {tag(4, Id::kModEnv), 1.0},
        {tag(6, Id::kLfo1), 1.0},
        {tag(6, Id::kLfo2), 1.0},
    };
    const struct
    {
        int32 slot;
        float source, target, hold;
    } routes[] = {
        {Id::kSlot1, 11, 11, 0}, // Lfo1 -> Filter.Cutoff
        {Id::kSlot2, 12, 31, 5}, // Lfo2 -> Amp.Pan, held for 1/16
        {Id::kSlot3, 2, 1, 0},   // Velocity -> Osc1.Pitch
        {Id::kSlot4, 6, 11, 0},  // PolyPressure -> Filter.Cutoff
        {Id::kSlot5, 7, 12, 0},  // NoteExprCustom -> Filter.Reso
        {Id::kSlot6, 10, 5, 9},  // ModEnv -> Osc2.Pitch, held for a synced note
    };
    for (const auto& r : routes)
    {
        patch.push_back({tag(0, r.slot), 1.0}); // depth +100 %
        patch.push_back({tag(1, r.slot), source.toNormalized(r.source)});
        patch.push_back({tag(2, r.slot), target.toNormalized(r.target)});
        patch.push_back({tag(4, r.slot), hold.toNormalized(r.hold)});
    }
    return patch;
}

Event expressionEvent(NoteExpressionTypeID type, double value)
{
    Event e{};
    e.flags = Event::kIsLive;
    e.type = Event::kNoteExpressionValueEvent;
    e.noteExpressionValue = {type, kNoteId, value};
    return e;
}

// What the bad block carries: a spoilt transport, a first note-on of its own, or extra events.
struct BadInput
{
    std::string name;
    std::function<void(ProcessContext&)> context;
    std::vector<Event> events;
    std::optional<Event> firstNote;
};

BadInput firstNote(const std::string& name, float velocity, float tuning = 0.f, int16 pitch = kKey)
{
    Event e = noteOnEvent(0, pitch, velocity, 0, kNoteId);
    e.noteOn.tuning = tuning;
    return {name, {}, {}, e};
}

BadInput tempo(const std::string& name, double value)
{
    return {"tempo " + name, [value](ProcessContext& c) { c.tempo = value; }, {}, {}};
}

BadInput position(const std::string& name, double value)
{
    return {"position " + name, [value](ProcessContext& c) { c.projectTimeMusic = value; }, {}, {}};
}

BadInput events(const std::string& name, std::vector<Event> list)
{
    return {name, {}, std::move(list), {}};
}

std::vector<BadInput> badInputs()
{
    const auto f = [](double x) { return static_cast<float>(x); };
    std::vector<BadInput> cases{
        {"nothing bad", {}, {}, {}},
        tempo("NaN", kNaN),
        tempo("+Inf", kInf),
        tempo("-Inf", -kInf),
        tempo("0", 0.0),
        tempo("-120", -120.0),
        tempo("1e300", 1e300),
        tempo("3e38", 3e38),
        tempo("-3e38", -3e38),
        tempo("1e-300", 1e-300),
        position("NaN", kNaN),
        position("+Inf", kInf),
        position("-Inf", -kInf),
        position("-7.5", -7.5),
        position("1e300", 1e300),
        {"tempo and position NaN",
         [](ProcessContext& c) { c.tempo = c.projectTimeMusic = kNaN; },
         {},
         {}},
        firstNote("velocity NaN", f(kNaN)),
        firstNote("velocity +Inf", f(kInf)),
        firstNote("velocity -Inf", f(-kInf)),
        firstNote("velocity -1", -1.f),
        firstNote("velocity 50", 50.f),
        firstNote("tuning NaN", 0.8f, f(kNaN)),
        firstNote("tuning +Inf", 0.8f, f(kInf)),
        firstNote("pitch 128", 0.8f, 0.f, 128),
        firstNote("pitch -1", 0.8f, 0.f, -1),
        firstNote("pitch -32768", 0.8f, 0.f, -32768),
        events("pressure NaN", {polyPressureEvent(0, kKey, f(kNaN), 0, kNoteId)}),
        events("pressure +Inf", {polyPressureEvent(0, kKey, f(kInf), 0, kNoteId)}),
        events("pressure -1 at pitch 300", {polyPressureEvent(0, 300, -1.f, 0, kNoteId)}),
    };
    const std::pair<const char*, NoteExpressionTypeID> types[] = {
        {"volume", kVolumeTypeID},         {"pan", kPanTypeID},
        {"tuning", kTuningTypeID},         {"custom", kCustomExpression},
        {"brightness", kBrightnessTypeID},
    };
    for (const auto& [typeName, type] : types)
        for (const auto& [valueName, value] : std::vector<std::pair<std::string, double>>{
                 {"NaN", kNaN}, {"+Inf", kInf}, {"-Inf", -kInf}, {"-3", -3.0}, {"1e30", 1e30}})
            cases.push_back(events(std::string("expression ") + typeName + " " + valueName,
                                   {expressionEvent(type, value)}));
    return cases;
}

struct Outcome
{
    int64 firstNonFinite = -1;
    double peak = 0.0;
    double secondNotePeak = 0.0; // blocks 64 to 103
};

// Eight blocks of silence, then a note (key 60, id 7, unless the case brings its own) that
// starts in the bad block, so the trance gate restarts on the bad position; every pressure
// and expression set back to a usual value 24 blocks later, once the synced attack has let
// them be heard; the first note released at 48, a second one from 64 to 104, then the tail.
// Both output channels checked.
Outcome play(const BadInput& bad, bool transportPlaying)
{
    ProcessorHost host;
    host.start(kRate, kBlock);
    host.setParameters(syncedPatch());

    Vantle::Test::ProcessDataBuilder block(kBlock);
    Vantle::VstHost::HostEventList list;
    block.withEvents(&list).withContext(kRate, 120.0, 0.0);
    const Event first = bad.firstNote.value_or(noteOnEvent(0, kKey, 0.8f, 0, kNoteId));
    Outcome outcome;
    for (int32 b = 0; b < kBlocks; ++b)
    {
        list.clear();
        auto& context = block.context();
        context.state = ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid |
                        (transportPlaying ? ProcessContext::kPlaying : 0);
        context.tempo = 120.0;
        context.projectTimeMusic = transportPlaying ? b * kBlock * 120.0 / (60.0 * kRate) : 0.0;
        if (b == kBadBlock) list.add(first);
        if (b == kBadBlock)
        {
            if (bad.context) bad.context(context);
            for (const auto& e : bad.events)
                list.add(e);
        }
        if (b == kBadBlock + 24)
        {
            list.add(polyPressureEvent(0, kKey, 0.5f, 0, kNoteId));
            for (NoteExpressionTypeID type :
                 {NoteExpressionTypeID{kVolumeTypeID}, NoteExpressionTypeID{kPanTypeID},
                  NoteExpressionTypeID{kTuningTypeID}, kCustomExpression})
                list.add(expressionEvent(type, type == kVolumeTypeID ? 0.25 : 0.5));
        }
        if (b == 48) list.add(noteOffEvent(0, first.noteOn.pitch));
        if (b == 64) list.add(noteOnEvent(0, 67, 0.8f));
        if (b == 104) list.add(noteOffEvent(0, 67));

        EXPECT_EQ(host.processor->process(block.data()), kResultOk);
        for (int32 channel = 0; channel < 2; ++channel)
        {
            const auto out = block.output(channel);
            for (int32 i = 0; i < kBlock; ++i)
            {
                const float x = out[static_cast<std::size_t>(i)];
                if (!std::isfinite(x))
                {
                    if (outcome.firstNonFinite < 0) outcome.firstNonFinite = b * kBlock + i;
                }
                else
                {
                    const double magnitude = std::fabs(x);
                    outcome.peak = std::max(outcome.peak, magnitude);
                    if (b >= 64 && b < 104)
                        outcome.secondNotePeak = std::max(outcome.secondNotePeak, magnitude);
                }
            }
        }
    }
    return outcome;
}

TEST(HostInput, OneBadBlockLeavesTheSoundFiniteAndInRange)
{
    for (const auto& bad : badInputs())
        for (bool playing : {false, true})
        {
            SCOPED_TRACE(bad.name + (playing ? ", transport playing" : ", transport stopped"));
            const Outcome outcome = play(bad, playing);
            EXPECT_EQ(outcome.firstNonFinite, -1) << "first non-finite sample";
            EXPECT_LE(outcome.peak, kMaxPeak);
            // Still playing, not merely finite: the note after the bad block sounds.
            EXPECT_GT(outcome.secondNotePeak, 0.03);
        }
}

} // namespace
