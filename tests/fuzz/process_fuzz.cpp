// A host session through process: notes held across many calls while points
// of automatable parameters, with any value in 0..1, arrive between and
// within them, mixed with what a faulty host sends (events of every kind with
// their bytes as they come, points for made-up tags with any value, empty
// calls, a transport that jumps). The output stays finite, and the audio
// thread allocates nothing while the event filter stays within its limits
// (event_filter_limits.h); a call past them may grow its vectors.
//
// Besides code coverage the fuzzer is told how loud each input got: one that
// takes the output's peak into a band of 12 dB no input reached before is
// kept, so it climbs towards blow-ups that end non-finite.
//
// An input is a header, then steps until the input or the run's length ends:
//   header  sample rate (one of the four), call size, tempo, transport or none,
//           the modules the session automates (1..4 of all);
//   step    play 1..32 calls | a note on | a note off | an automation point
//           (any parameter of those modules) | a host fault.
// What a step adds goes into the next call. A short input is thus a long run:
// a few bytes hold a note for dozens of calls. Each input plays a processor
// made for it alone, so nothing an earlier input did reaches it: a finding
// reproduces when its input runs by itself.
//
// With VANTLE_FUZZ_PLANT_ALLOCATION set in the environment the host's event
// list allocates whenever the plug-in reads it, inside every call: the
// allocation check must then stop the first call that plays.

#include "plugin/audio_component.h"
#include "plugin/edit_controller.h"
#include "tests/fuzz/event_filter_limits.h"
#include "tests/fuzz/fresh_processors.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_processor.h"
#include "tests/support/allocation_counter.h"
#include "tests/vst/config_home.h"
#include "tools/vsthost/host_parameter_changes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace Test = Vantle::Test;
namespace VstHost = Vantle::VstHost;

namespace
{

constexpr int32 kMaxBlock = Test::FuzzProcessor::kMaxBlock;

// 170 ms at 96 kHz, 370 at 44.1 (512 calls of 32 samples): room for attacks,
// decays and a note's release, short enough that an input runs in milliseconds.
constexpr int32 kRunSamples = 16384;

// A session automates the parameters of at most this many modules, as a
// musician automates a few lanes (the envelope, the filter) of a track.
constexpr int kMaxLanes = 4;

// At most this many notes held at once (two hands and a pedal); all are let go
// at the input's end.
constexpr int kMaxHeldNotes = 16;

// libFuzzer reads every byte of this section as an extra coverage counter and
// clears them before each input.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t peakBands[64];

// The band of the loudest sample of the call, from below -96 dBFS (band 0) to
// +660 dBFS and beyond (band 63); float's largest value is about +770 dBFS.
void notePeak(Test::ProcessDataBuilder& block, int32 numSamples)
{
    float peak = 0.f;
    for (int32 channel = 0; channel < 2; ++channel)
        for (const float sample : block.output(channel).first(static_cast<std::size_t>(numSamples)))
            peak = std::max(peak, std::abs(sample));
    const float decibels = 20.f * std::log10(std::max(peak, 1e-6f));
    const int band = static_cast<int>((decibels + 96.f) / 12.f);
    peakBands[std::clamp(band, 0, 63)] = 1;
}

// A module's parameters that a host may automate, in the controller's order.
using Module = std::vector<ParamID>;

constexpr ParamID moduleId(ParamID tag)
{
    return tag & 0xFFFFu;
}

// Every module with a parameter a host may automate, in the controller's order.
std::vector<Module> automatableModules()
{
    // The controller reads per-user files: none of the user's own.
    const Test::ConfigHome home;
    IPtr<Vantle::EditController> controller = owned(new Vantle::EditController);
    VANTLE_FUZZ_CHECK(controller->initialize(nullptr) == kResultOk);
    std::vector<Module> modules;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        ParameterInfo info{};
        VANTLE_FUZZ_CHECK(controller->getParameterInfo(i, info) == kResultOk);
        if (!(info.flags & ParameterInfo::kCanAutomate)) continue;
        const auto same = [&](const Module& m) { return moduleId(m.front()) == moduleId(info.id); };
        if (const auto found = std::find_if(modules.begin(), modules.end(), same);
            found != modules.end())
            found->push_back(info.id);
        else
            modules.push_back({info.id});
    }
    controller->terminate();
    VANTLE_FUZZ_CHECK(!modules.empty());
    return modules;
}

Event fuzzedEvent(FuzzedDataProvider& in, int32 numSamples)
{
    Event e{};
    e.busIndex = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<int32>(-1, 2);
    e.sampleOffset = in.ConsumeIntegralInRange<int32>(-2, numSamples + 2);
    e.ppqPosition = in.ConsumeFloatingPoint<double>();
    e.flags = in.ConsumeIntegral<uint16>();
    const auto type = in.ConsumeIntegralInRange<uint16>(0, 8);
    e.type = type == 8 ? uint16{Event::kLegacyMIDICCOutEvent} : type;
    // The payload's bytes as they come: pitches, channels, ids and values of any range.
    constexpr std::size_t kPayload = sizeof(Event) - offsetof(Event, noteOn);
    std::array<std::uint8_t, kPayload> payload{};
    in.ConsumeData(payload.data(), payload.size());
    std::memcpy(reinterpret_cast<std::uint8_t*>(&e) + offsetof(Event, noteOn), payload.data(),
                payload.size());
    // Hosts hand over valid pointers, so those stay valid.
    static const std::uint8_t kBytes[16] = {};
    static const TChar kText[] = {0};
    switch (e.type)
    {
    case Event::kDataEvent:
        e.data.bytes = kBytes;
        e.data.size %= sizeof(kBytes) + 1;
        break;
    case Event::kNoteExpressionTextEvent:
        e.noteExpressionText.text = kText;
        e.noteExpressionText.textLen = 0;
        break;
    case Event::kChordEvent:
        e.chord.text = kText;
        e.chord.textLen = 0;
        break;
    case Event::kScaleEvent:
        e.scale.text = kText;
        e.scale.textLen = 0;
        break;
    default:
        break;
    }
    return e;
}

// Mostly in range; else what a faulty host sends: NaN, an infinity, or any
// bits at all (out of range, subnormal, NaN with a payload).
ParamValue fuzzedValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 7))
    {
    case 0:
        return std::numeric_limits<ParamValue>::quiet_NaN();
    case 1:
        return in.ConsumeBool() ? std::numeric_limits<ParamValue>::infinity()
                                : -std::numeric_limits<ParamValue>::infinity();
    case 2:
        return std::bit_cast<ParamValue>(in.ConsumeIntegral<std::uint64_t>());
    default:
        return in.ConsumeProbability<ParamValue>();
    }
}

// A host event list that allocates each time the plug-in asks how many events
// it holds, which it does once per sub-block on the audio thread.
class EventsThatAllocate final : public VstHost::HostEventList
{
public:
    Steinberg::int32 PLUGIN_API getEventCount() override
    {
        planted = std::make_unique<int>(0);
        return HostEventList::getEventCount();
    }

private:
    std::unique_ptr<int> planted;
};

std::unique_ptr<VstHost::HostEventList> makeHostEvents()
{
    if (std::getenv("VANTLE_FUZZ_PLANT_ALLOCATION")) return std::make_unique<EventsThatAllocate>();
    return std::make_unique<VstHost::HostEventList>();
}

// Plays one input after another. Every value is read in a statement of its
// own: the order of the reads is the input format, which make_process_seeds.py
// writes too.
class Session
{
public:
    void run(FuzzedDataProvider& in)
    {
        readHeader(in);
        while (in.remaining_bytes() > 0 && samplesLeft > 0)
        {
            switch (in.ConsumeIntegralInRange(0, 4))
            {
            case 0:
                for (int calls = in.ConsumeIntegralInRange(1, 32); calls > 0 && samplesLeft > 0;
                     --calls)
                    play(std::min(callSize, samplesLeft));
                break;
            case 1:
                noteOn(in);
                break;
            case 2:
                noteOff(in);
                break;
            case 3:
                automationPoint(in);
                break;
            default:
                hostFault(in);
                break;
            }
        }
        letGo();
        host.reset();
    }

private:
    void readHeader(FuzzedDataProvider& in)
    {
        const auto rateIndex =
            in.ConsumeIntegralInRange<std::size_t>(0, Test::FreshProcessors::kRates.size() - 1);
        callSize = in.ConsumeBool() ? 16 << in.ConsumeIntegralInRange(0, 5)
                                    : in.ConsumeIntegralInRange<int32>(1, kMaxBlock);
        const double tempo = in.ConsumeIntegralInRange(20, 300);
        const bool transport = in.ConsumeBool();
        lanes.clear();
        for (int count = in.ConsumeIntegralInRange(1, kMaxLanes); count > 0; --count)
            lanes.push_back(&moduleNamed(in.ConsumeIntegral<std::uint8_t>()));
        samplesLeft = kRunSamples;
        heldNotes.clear();
        host = fresh.take(rateIndex);
        limits = {};
        block = std::make_unique<Test::ProcessDataBuilder>(kMaxBlock);
        if (transport)
            block->withContext(host->sampleRate, tempo, 0.0);
        else
            block->withoutContext();
        events->clear();
        changes.clear();
        block->withEvents(events.get()).withParameterChanges(&changes);
    }

    int32 offset(FuzzedDataProvider& in) const
    {
        return in.ConsumeIntegralInRange<int32>(0, callSize - 1);
    }

    void noteOn(FuzzedDataProvider& in)
    {
        const int32 at = offset(in);
        const auto pitch = in.ConsumeIntegralInRange<int16>(0, 127);
        const float velocity = in.ConsumeIntegralInRange(1, 127) / 127.f;
        const auto channel = in.ConsumeIntegralInRange<int16>(0, 15);
        noteOn(VstHost::noteOnEvent(at, pitch, velocity, channel));
    }

    void noteOn(const Event& e)
    {
        if (static_cast<int>(heldNotes.size()) == kMaxHeldNotes) return;
        heldNotes.push_back(e);
        events->add(e);
    }

    void noteOff(FuzzedDataProvider& in)
    {
        if (heldNotes.empty()) return;
        const auto held =
            heldNotes.begin() + in.ConsumeIntegralInRange<std::size_t>(0, heldNotes.size() - 1);
        const int32 at = offset(in);
        events->add(VstHost::noteOffEvent(at, held->noteOn.pitch, 0.f, held->noteOn.channel,
                                          held->noteOn.noteId));
        heldNotes.erase(held);
    }

    // An id or index that names nothing stands for one that does, so every
    // point lands and a seed can name its parameter.
    const Module& moduleNamed(std::uint8_t id) const
    {
        for (const Module& module : modules)
            if (moduleId(module.front()) == id) return module;
        return modules[id % modules.size()];
    }

    void automationPoint(FuzzedDataProvider& in)
    {
        const Module& module = *lanes[in.ConsumeIntegralInRange<std::size_t>(0, lanes.size() - 1)];
        const auto index = in.ConsumeIntegral<std::uint8_t>();
        ParamID tag = static_cast<ParamID>(index) << 16 | moduleId(module.front());
        if (std::find(module.begin(), module.end(), tag) == module.end())
            tag = module[index % module.size()];
        const int32 at = offset(in);
        changes.addPoint(tag, at, in.ConsumeProbability<float>());
    }

    void hostFault(FuzzedDataProvider& in)
    {
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
        {
            const Event e = fuzzedEvent(in, callSize);
            if (e.type == Event::kNoteOnEvent)
                noteOn(e);
            else
                events->add(e);
            break;
        }
        case 1:
        {
            const ParamID tag = in.ConsumeIntegral<ParamID>();
            for (int points = in.ConsumeIntegralInRange(1, 3); points > 0; --points)
            {
                const int32 at = in.ConsumeIntegralInRange<int32>(-1, callSize + 1);
                changes.addPoint(tag, at, fuzzedValue(in));
            }
            break;
        }
        case 2:
            play(in.ConsumeIntegralInRange<int32>(-1, 0));
            break;
        default:
        {
            const double tempo = in.ConsumeFloatingPointInRange(-10.0, 1000.0);
            const double position = in.ConsumeFloatingPointInRange(-100.0, 1e6);
            if (block->data().processContext)
                block->withContext(block->context().sampleRate, tempo, position);
            break;
        }
        }
    }

    void play(int32 numSamples)
    {
        samplesLeft -= std::max(numSamples, int32{0});
        block->setNumSamples(numSamples);
        const bool withinLimits = limits.follow(*events, numSamples);
        std::size_t allocations = 0;
        tresult result = kResultFalse;
        {
            const Test::AllocationCounter counter;
            result = host->processor->process(block->data());
            allocations = counter.count();
        }
        VANTLE_FUZZ_CHECK(result == kResultOk);
        VANTLE_FUZZ_CHECK(allocations == 0 || !withinLimits);
        if (numSamples > 0)
        {
            VANTLE_FUZZ_CHECK(host->finiteOutput(*block));
            notePeak(*block, numSamples);
        }
        block->advanceTransport();
        events->clear();
        changes.clear();
    }

    // Every note this input started is let go, as a host ends its notes.
    void letGo()
    {
        for (const Event& held : heldNotes)
            events->add(VstHost::noteOffEvent(0, held.noteOn.pitch, 0.f, held.noteOn.channel,
                                              held.noteOn.noteId));
        heldNotes.clear();
        play(kMaxBlock);
    }

    Test::FreshProcessors fresh;
    std::unique_ptr<Test::FuzzProcessor> host;
    Test::EventFilterLimits limits;
    std::unique_ptr<Test::ProcessDataBuilder> block;
    const std::vector<Module> modules = automatableModules();
    std::vector<const Module*> lanes;
    const std::unique_ptr<VstHost::HostEventList> events = makeHostEvents();
    VstHost::HostParameterChanges changes;
    std::vector<Event> heldNotes;
    int32 callSize = kMaxBlock;
    int32 samplesLeft = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    FuzzedDataProvider in(data, size);
    session.run(in);
    return 0;
}
