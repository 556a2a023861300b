// Random host blocks through process: event lists of every kind (offsets,
// buses, channels and payloads as they come), parameter points for real and
// made-up tags with any value, and transport contexts. The output stays
// finite and the audio thread allocates nothing.

#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_processor.h"
#include "tests/support/allocation_counter.h"
#include "tools/vsthost/host_parameter_changes.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Tags the engine holds, so points often reach a parameter: cutoff,
// resonance, Amp volume and pan, Osc1 pitch and wave, delay, gate, distortion.
constexpr std::array<ParamID, 12> kKnownTags = {6,  0x10006, 8,        0x10008,  0x10001, 0x30001,
                                                37, 0x10025, 0x40002C, 0x48002C, 36,      0x1000D};

// At most this many note-ons per input, all let go at its end, so the note
// records stay within the room reserved for them.
constexpr int kMaxNoteOns = 96;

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

ParamValue fuzzedValue(FuzzedDataProvider& in)
{
    if (in.ConsumeIntegralInRange(0, 7) != 0) return in.ConsumeProbability<double>();
    return in.ConsumeFloatingPoint<double>(); // out of range, infinite or NaN: host faults
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Vantle::Test::FuzzProcessor host;
    static Vantle::Test::ProcessDataBuilder block(Vantle::Test::FuzzProcessor::kMaxBlock);
    static Vantle::VstHost::HostEventList events;
    static Vantle::VstHost::HostParameterChanges changes;
    FuzzedDataProvider in(data, size);

    host.restoreDefaults();
    std::vector<Event> heldNotes;
    const int blocks = in.ConsumeIntegralInRange(1, 8);
    for (int b = 0; b < blocks && in.remaining_bytes() > 0; ++b)
    {
        const int32 numSamples =
            in.ConsumeIntegralInRange<int32>(-1, Vantle::Test::FuzzProcessor::kMaxBlock);
        block.setNumSamples(numSamples);
        if (in.ConsumeBool())
            block.withContext(48000.0, in.ConsumeFloatingPointInRange(-10.0, 1000.0),
                              in.ConsumeFloatingPointInRange(-100.0, 1e6));
        else
            block.withoutContext();

        events.clear();
        const int eventCount = in.ConsumeIntegralInRange(0, 24);
        for (int i = 0; i < eventCount; ++i)
        {
            Event e = fuzzedEvent(in, numSamples);
            if (e.type == Event::kNoteOnEvent)
            {
                if (static_cast<int>(heldNotes.size()) == kMaxNoteOns) continue;
                heldNotes.push_back(e);
            }
            events.add(e);
        }
        block.withEvents(&events);

        changes.clear();
        const int parameterCount = in.ConsumeIntegralInRange(0, 8);
        for (int i = 0; i < parameterCount; ++i)
        {
            const ParamID tag =
                in.ConsumeBool()
                    ? kKnownTags[in.ConsumeIntegralInRange<std::size_t>(0, kKnownTags.size() - 1)]
                    : in.ConsumeIntegral<ParamID>();
            const int points = in.ConsumeIntegralInRange(1, 3);
            for (int p = 0; p < points; ++p)
                changes.addPoint(tag, in.ConsumeIntegralInRange<int32>(-1, numSamples + 1),
                                 fuzzedValue(in));
        }
        block.withParameterChanges(&changes);

        std::size_t allocations = 0;
        tresult result = kResultFalse;
        {
            const Vantle::Test::AllocationCounter counter;
            result = host.processor->process(block.data());
            allocations = counter.count();
        }
        VANTLE_FUZZ_CHECK(result == kResultOk);
        VANTLE_FUZZ_CHECK(allocations == 0);
        if (numSamples > 0) VANTLE_FUZZ_CHECK(host.finiteOutput(block));
        block.advanceTransport();
    }

    // Every note this input started is let go, as a host ends its notes.
    events.clear();
    for (Event e : heldNotes)
    {
        e.type = Event::kNoteOffEvent;
        e.sampleOffset = 0;
        e.noteOff.velocity = 0.f;
        events.add(e);
    }
    changes.clear();
    block.setNumSamples(Vantle::Test::FuzzProcessor::kMaxBlock);
    block.withEvents(&events).withParameterChanges(&changes);
    VANTLE_FUZZ_CHECK(host.processor->process(block.data()) == kResultOk);
    return 0;
}
