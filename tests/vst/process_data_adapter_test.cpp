// The host block as the engine sees it: sub-blocks of at most 32 samples,
// parameter points at sub-block starts, slices cut at event offsets, the
// running position, the musical clock, and host buffers that are only ever
// touched within what the host and set-up allow.

#include "vst/process_data_adapter.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/vst/process_data_builder.h"
#include "tests/vst/bus_component_double.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/host_parameter_changes.h"

#include "audiocore/process_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::Test;
using namespace Vantle::VstHost;
using Tolvek::AudioCore::EngineProcessData;
using VstImpl::ProcessDataAdapter;

namespace
{

// What the engine side saw, in call order.
struct Entry
{
    // Which callback produced the entry; the other fields are reused per kind as noted on each.
    enum Kind
    {
        Slice,
        Note,
        Parameter
    } kind;
    int64_t position = 0; // slice start / event position
    int32 length = 0;     // slice length / event offset in its sub-block
    double musicTime = 0; // slices: projectTimeMusic
    double value = 0;     // parameters: value; slices: first input sample
    ParamID tag = 0;
    // Copied from slices only, so tests can check how many buses and channels the engine was
    // handed.
    int32 numOutputs = 0, numChannels = 0, numInputs = 0;
};

// Stands in for the engine behind the three callbacks. Every slice writes
// its own number (1, 2, ...) plus 100 per channel index into every channel
// it is handed, so the host output shows where each slice landed.
struct Recorder
{
    // Reserved up front so that logging inside process does not allocate, which the allocation
    // test counts.
    Recorder() { log.reserve(20000); }

    // Aggregate order fills position, length and musicTime from the slice's data.
    void onSlice(EngineProcessData& d) noexcept
    {
        // Counted before writing, so the first slice writes 1 and the second writes 2.
        ++slices;
        Entry e{Entry::Slice, d.position, d.numSamples, d.processContext.projectTimeMusic};
        e.numOutputs = d.numOutputs;
        e.numInputs = d.numInputs;
        if (d.numOutputs > 0)
        {
            // For example, the second slice writes 2 into channel 0 and 102 into channel 1,
            // filling only its own numSamples.
            e.numChannels = d.outputs[0].numChannels;
            for (int32 c = 0; c < d.outputs[0].numChannels; ++c)
                std::fill_n(d.outputs[0].channelBuffers32[c], d.numSamples,
                            static_cast<float>(slices + 100 * c));
        }
        // Only the first sample of input channel 0 is kept. With a ramp as input it equals the
        // slice's start within the block.
        if (d.numInputs > 0 && d.inputs[0].numChannels > 0)
            e.value = d.inputs[0].channelBuffers32[0][0];
        log.push_back(e);
    }
    void onEvent(Event& event, int64_t position) noexcept
    {
        // Records the position the adapter passes, and in length the event's sampleOffset as the
        // engine receives it, which the tests expect relative to the sub-block.
        Entry e{Entry::Note, position, event.sampleOffset};
        // The event type goes in tag so that a test can tell a note-on from a note-off.
        e.tag = event.type;
        log.push_back(e);
    }
    void onParameter(ParamID tag, ParamValue value) noexcept
    {
        Entry e{Entry::Parameter};
        e.tag = tag;
        e.value = value;
        log.push_back(e);
    }

    // Keeps call order while filtering by kind.
    std::vector<Entry> only(Entry::Kind kind) const
    {
        std::vector<Entry> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [kind](const Entry& e) { return e.kind == kind; });
        return out;
    }

    std::vector<Entry> log;
    int slices = 0;
};

// Binds the three callbacks to the recorder's members. The recorder must outlive every process
// call on this adapter.
void install(ProcessDataAdapter& adapter, Recorder& recorder)
{
    adapter.setProcessCallback(VstImpl::ProcessCallback::bind<&Recorder::onSlice>(recorder));
    adapter.setEventCallback(VstImpl::EventCallback::bind<&Recorder::onEvent>(recorder));
    adapter.setParameterCallback(
        VstImpl::ParameterCallback::bind<&Recorder::onParameter>(recorder));
}

class ProcessDataAdapterTest : public ::testing::Test
{
protected:
    // Setup comes before the callbacks here; the re-setup test installs them first, so both orders
    // are in use.
    ProcessDataAdapterTest()
    {
        // The first buffer test shows this layout gives one audio output, no audio input and one
        // event bus.
        addInstrumentBuses(component);
        adapter.setup(&component);
        install(adapter, recorder);
    }

    BusComponentDouble component;
    ProcessDataAdapter adapter;
    Recorder recorder;
    HostEventList events;
    HostParameterChanges changes;
};

// A slice or event entry reduced to what the ordering tests compare.
struct Step
{
    Entry::Kind kind;
    int64_t position;
    int32 length;
    bool operator==(const Step&) const = default;
};

// Drops parameter entries and every field the ordering tests ignore.
std::vector<Step> steps(const std::vector<Entry>& log)
{
    std::vector<Step> out;
    for (const auto& e : log)
        if (e.kind != Entry::Parameter) out.push_back({e.kind, e.position, e.length});
    return out;
}

// Sets only the channel count and the pointer array, for building malformed host buses.
AudioBusBuffers hostBus(int32 channels, float** pointers)
{
    AudioBusBuffers bus;
    bus.numChannels = channels;
    bus.channelBuffers32 = pointers;
    return bus;
}

} // namespace

TEST(ProcessDataAdapterBuffers, OneRecordPerAudioBusWithFourZeroedAlignedChannels)
{
    BusComponentDouble component;
    addInstrumentBuses(component);
    ProcessDataAdapter adapter;
    adapter.setup(&component);

    // One engine record per audio bus, each with four zeroed, 16-byte aligned channels of one
    // 32-sample sub-block.
    const auto& data = adapter.processData();
    EXPECT_TRUE(adapter.isSetUp());
    EXPECT_EQ(data.numSamples, 32);
    EXPECT_EQ(data.numOutputs, 1);
    EXPECT_EQ(data.numInputs, 0);
    EXPECT_EQ(adapter.eventFilter().busCount(), 1u);
    ASSERT_NE(data.outputs, nullptr);
    ASSERT_EQ(data.outputs[0].numChannels, 4);
    for (int32 c = 0; c < 4; ++c)
    {
        const float* channel = data.outputs[0].channelBuffers32[c];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(channel) % 16, 0u);
        EXPECT_TRUE(std::all_of(channel, channel + 32, [](float s) { return s == 0.f; }));
    }

    // release drops the records; the second release is called on an already released adapter and
    // must simply return.
    adapter.release();
    EXPECT_FALSE(adapter.isSetUp());
    EXPECT_EQ(adapter.processData().outputs, nullptr);
    EXPECT_EQ(adapter.processData().numOutputs, 0);
    adapter.release();
}

// Hosts cycle terminate/initialize, and the component sets the adapter up
// again each time: the event buses must stay as first seen (a second bus
// appearing would let events for a bus that does not exist through), the
// notes held keep matching their note-offs, and the buffers come back.
TEST(ProcessDataAdapterBuffers, SettingUpAgainKeepsOneSnapshotOfTheEventBuses)
{
    BusComponentDouble component;
    addInstrumentBuses(component);
    ProcessDataAdapter adapter;
    Recorder recorder;
    install(adapter, recorder);
    adapter.setup(&component);

    HostEventList events;
    // Note 60 is held before the adapter is set up again, so its later note-off checks that the
    // held-note state survived.
    events.add(noteOnEvent(0, 60));
    ProcessDataBuilder block(8);
    block.withEvents(&events);
    adapter.process(block.data());

    // A second setup without release, then the usual release and setup.
    adapter.setup(&component);
    adapter.release();
    adapter.setup(&component);
    EXPECT_EQ(adapter.eventFilter().busCount(), 1u);
    ASSERT_TRUE(adapter.isSetUp());
    EXPECT_EQ(adapter.processData().numOutputs, 1);

    events.clear();
    // Bus 1 never existed on the component, so this event must be dropped.
    Event onMissingBus = noteOnEvent(1, 62);
    onMissingBus.busIndex = 1;
    events.add(onMissingBus);
    events.add(noteOffEvent(2, 60));
    recorder.log.clear();
    adapter.process(block.data());
    const auto delivered = recorder.only(Entry::Note);
    ASSERT_EQ(delivered.size(), 1u);
    // Only the note-off of the note held from before got through.
    EXPECT_EQ(delivered[0].tag, Event::kNoteOffEvent);
}

TEST(ProcessDataAdapterBuffers, ABusThatDoesNotAnswerLeavesARecordWithoutChannels)
{
    BusComponentDouble component;
    // Two stereo outputs and a mono input, and bus information for one output is made to fail.
    component.addAudioOutput(2).addAudioOutput(2).addAudioInput(1);
    component.failBusInfo(kAudio, kOutput, 0);
    ProcessDataAdapter adapter;
    adapter.setup(&component);

    const auto& data = adapter.processData();
    ASSERT_EQ(data.numOutputs, 2);
    // Records get four channels whatever the bus declares, as the mono input also shows.
    EXPECT_EQ(data.outputs[0].numChannels, 4);
    EXPECT_EQ(data.outputs[1].numChannels, 0);
    EXPECT_EQ(data.outputs[1].channelBuffers32, nullptr);
    ASSERT_EQ(data.numInputs, 1);
    EXPECT_EQ(data.inputs[0].numChannels, 4);

    ProcessDataAdapter none;
    // No component at all leaves no records.
    none.setup(nullptr);
    EXPECT_EQ(none.processData().numOutputs, 0);
    EXPECT_EQ(none.processData().outputs, nullptr);
}

// Every allocation setup makes can fail: the adapter then throws, holds no
// buffers and renders nothing, and a later setup succeeds.
TEST(ProcessDataAdapterBuffers, AFailedSetupHoldsNoBuffersAndCanBeRepeated)
{
    BusComponentDouble component;
    component.addAudioOutput(2).addAudioOutput(2).addAudioInput(2).addEventInput(16);
    // First counts the allocations a successful setup makes, then fails each of them in turn.
    std::size_t allocations = 0;
    {
        ProcessDataAdapter probe;
        AllocationCounter counter;
        probe.setup(&component);
        allocations = counter.count();
    }
    // A small count would let the loop prove little.
    ASSERT_GT(allocations, 10u);

    for (std::size_t failAt = 0; failAt < allocations; ++failAt)
    {
        SCOPED_TRACE(failAt);
        ProcessDataAdapter adapter;
        Recorder recorder;
        install(adapter, recorder);
        bool threw = false;
        {
            // One allocation in this scope, the one numbered failAt, is made to fail; failed()
            // confirms it was reached.
            AllocationFailure failure(failAt);
            try
            {
                adapter.setup(&component);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            ASSERT_TRUE(failure.failed());
        }
        EXPECT_TRUE(threw);
        EXPECT_FALSE(adapter.isSetUp());
        EXPECT_EQ(adapter.processData().outputs, nullptr);
        EXPECT_EQ(adapter.processData().numOutputs, 0);
        EXPECT_EQ(adapter.processData().numInputs, 0);

        // Without buffers the adapter must call nothing and leave the log empty.
        ProcessDataBuilder block(64);
        block.fillOutputs(7.f);
        adapter.process(block.data());
        EXPECT_TRUE(recorder.log.empty());

        // A later setup recovers fully: 64 samples give two 32-sample slices.
        adapter.setup(&component);
        ASSERT_TRUE(adapter.isSetUp());
        EXPECT_EQ(adapter.processData().numOutputs, 2);
        adapter.process(block.data());
        EXPECT_EQ(recorder.only(Entry::Slice).size(), 2u);
    }
}

TEST_F(ProcessDataAdapterTest, NothingIsTouchedBeforeSetUpOrAfterRelease)
{
    ProcessDataBuilder block(64);
    events.add(noteOnEvent(3, 60));
    changes.addPoint(1, 0, 0.5);
    block.withEvents(&events).withParameterChanges(&changes).withContext(48000, 120, 1.0);
    block.fillOutputs(7.f);

    // Never set up, and below one released: neither may call the engine, write host outputs or
    // move the position.
    ProcessDataAdapter fresh;
    install(fresh, recorder);
    fresh.process(block.data());
    adapter.release();
    adapter.process(block.data());

    EXPECT_TRUE(recorder.log.empty());
    EXPECT_TRUE(std::all_of(block.output(0).begin(), block.output(0).end(),
                            [](float s) { return s == 7.f; }));
    EXPECT_EQ(adapter.position(), 0);
}

TEST_F(ProcessDataAdapterTest, HundredSamplesRunAs32_32_32_4AndThePositionRunsOn)
{
    // Two host blocks of 100 samples: sub-blocks of 32, 32, 32 and 4 each, with the position
    // carrying over into the second block.
    ProcessDataBuilder block(100);
    adapter.process(block.data());
    adapter.process(block.data());

    const std::vector<Step> expected = {{Entry::Slice, 0, 32},   {Entry::Slice, 32, 32},
                                        {Entry::Slice, 64, 32},  {Entry::Slice, 96, 4},
                                        {Entry::Slice, 100, 32}, {Entry::Slice, 132, 32},
                                        {Entry::Slice, 164, 32}, {Entry::Slice, 196, 4}};
    EXPECT_EQ(steps(recorder.log), expected);
    EXPECT_EQ(adapter.position(), 200);

    // Each sub-block landed at its own offset of the host buffer.
    const auto out = block.output(0);
    // These values come from the second block's slices, numbered 5 to 8; samples 96 to 99 came
    // from slice 8.
    EXPECT_EQ(out[0], 5.f);
    EXPECT_EQ(out[31], 5.f);
    EXPECT_EQ(out[32], 6.f);
    EXPECT_EQ(out[96], 8.f);
    EXPECT_EQ(out[99], 8.f);
}

TEST_F(ProcessDataAdapterTest, ParameterPointsApplyAtTheStartOfTheirSubBlock)
{
    ProcessDataBuilder block(64);
    // Points at 33 and 50 both fall in the sub-block starting at 32 and apply in order before it.
    // Points at 64 and -1 lie outside [0, 64) and are dropped.
    changes.addPoint(7, 33, 0.2);
    changes.addPoint(7, 50, 0.7);
    changes.addPoint(7, 64, 0.9); // at numSamples: outside the block
    changes.addPoint(7, -1, 0.1); // before it
    // A queue whose point cannot be read is skipped without ending the block.
    changes.addPoint(8, 2, 0.3)->failPointAt(0);
    changes.addPoint(9, 0, 1.0);
    block.withParameterChanges(&changes);
    adapter.process(block.data());

    const auto& log = recorder.log;
    // Tag 9, slice at 0, two tag-7 points, slice at 32: five entries in all.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, Entry::Parameter);
    EXPECT_EQ(log[0].tag, 9u);
    EXPECT_EQ(log[1].kind, Entry::Slice);
    EXPECT_EQ(log[1].position, 0);
    // Both points of the second sub-block, in order, before any of its audio:
    // the engine plays 0.7 from sample 32 on.
    EXPECT_EQ(log[2].kind, Entry::Parameter);
    EXPECT_EQ(log[2].tag, 7u);
    EXPECT_EQ(log[2].value, 0.2);
    EXPECT_EQ(log[3].kind, Entry::Parameter);
    EXPECT_EQ(log[3].value, 0.7);
    EXPECT_EQ(log[4].kind, Entry::Slice);
    EXPECT_EQ(log[4].position, 32);
}

// Many queues, each with points across several sub-blocks, over several host
// blocks: before each sub-block's audio come exactly the points that fall into
// it, queue by queue in the host's order, and nothing else; a later block
// starts afresh.
TEST_F(ProcessDataAdapterTest, ManyQueuesAcrossSubBlocksApplyEachPointBeforeItsSubBlock)
{
    constexpr int32 kBlock = 200;
    struct Point
    {
        ParamID tag;
        int32 offset;
        double value;
    };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<Point> sent;
        changes.clear();
        for (int32 q = 0; q < 24; ++q)
        {
            const auto tag = static_cast<ParamID>(100 + q);
            // Spacing between points, from 3 to 19, shifted each round so that the pattern
            // changes.
            const int32 step = 3 + (q + round) % 17;
            // Starting between -2 and 1 and running up to kBlock + 5 puts points before and after
            // the block. Those must be dropped, so only in-range points go into sent.
            for (int32 offset = q % 4 - 2; offset < kBlock + 6; offset += step)
            {
                // A distinct value per point: queue 2 at offset 1 in round 1 gives 2 + 0.001 +
                // 0.01 = 2.011.
                const double value = q + offset / 1000.0 + round / 100.0;
                changes.addPoint(tag, offset, value);
                if (offset >= 0 && offset < kBlock) sent.push_back({tag, offset, value});
            }
        }
        // The host keeps its queues in tag order and each queue's points in
        // offset order, so the rule's order is: sub-block, then tag, then
        // offset.
        std::vector<Entry> want;
        // 200 samples give sub-blocks starting at 0, 32 and so on up to 192, the last one 8
        // samples long.
        for (int32 first = 0; first < kBlock; first += 32)
        {
            for (const Point& p : sent)
                if (p.offset >= first && p.offset < first + 32)
                {
                    Entry e{Entry::Parameter};
                    e.tag = p.tag;
                    e.value = p.value;
                    want.push_back(e);
                }
            Entry slice{Entry::Slice};
            // The position keeps running across rounds, so round 1 starts at 200.
            slice.position = round * kBlock + first;
            want.push_back(slice);
        }

        recorder.log.clear();
        ProcessDataBuilder block(kBlock);
        block.withParameterChanges(&changes);
        adapter.process(block.data());

        ASSERT_EQ(recorder.log.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
        {
            SCOPED_TRACE(i);
            ASSERT_EQ(recorder.log[i].kind, want[i].kind);
            if (want[i].kind == Entry::Slice)
                EXPECT_EQ(recorder.log[i].position, want[i].position);
            else
            {
                EXPECT_EQ(recorder.log[i].tag, want[i].tag);
                EXPECT_EQ(recorder.log[i].value, want[i].value);
            }
        }
    }
}

TEST_F(ProcessDataAdapterTest, ZeroSampleFlushAppliesParametersAndTouchesNothingElse)
{
    // Zero and negative sample counts are both handled as a flush.
    for (int32 numSamples : {0, -5})
    {
        SCOPED_TRACE(numSamples);
        recorder.log.clear();
        changes.clear();
        events.clear();
        ProcessDataBuilder block(64);
        // The points at 0 and 5 apply in queue order although the block holds no samples. The
        // point at -1 is dropped, leaving three.
        changes.addPoint(3, 0, 0.25);
        changes.addPoint(4, 0, 0.5);
        changes.addPoint(4, 5, 0.75);
        changes.addPoint(5, -1, 0.1);
        events.add(noteOnEvent(0, 60));
        block.withEvents(&events).withParameterChanges(&changes).withContext(48000, 120, 4.0);
        block.setNumSamples(numSamples);
        block.fillOutputs(7.f);
        adapter.process(block.data());

        const auto params = recorder.only(Entry::Parameter);
        ASSERT_EQ(params.size(), 3u);
        EXPECT_EQ(params[0].tag, 3u);
        EXPECT_EQ(params[2].value, 0.75);
        EXPECT_EQ(params.size(), recorder.log.size()) << "no slice, no event";
        EXPECT_TRUE(std::all_of(block.output(0).begin(), block.output(0).end(),
                                [](float s) { return s == 7.f; }));
        // The flush does not move the position, yet the host context is still taken over.
        EXPECT_EQ(adapter.position(), 0);
        EXPECT_EQ(adapter.processData().processContext.projectTimeMusic, 4.0);
    }
}

TEST_F(ProcessDataAdapterTest, EventsCutTheSubBlockIntoSlicesAtTheirSample)
{
    ProcessDataBuilder block(32);
    // Two notes at 5 and a note-off at 20 cut 32 samples into slices of 5, 15 and 12. Both events
    // at 5 fall between the same two slices.
    events.add(noteOnEvent(5, 60));
    events.add(noteOnEvent(5, 64));
    events.add(noteOffEvent(20, 60));
    block.withEvents(&events);
    adapter.process(block.data());

    const std::vector<Step> expected = {{Entry::Slice, 0, 5},  {Entry::Note, 5, 5},
                                        {Entry::Note, 5, 5},   {Entry::Slice, 5, 15},
                                        {Entry::Note, 20, 20}, {Entry::Slice, 20, 12}};
    EXPECT_EQ(steps(recorder.log), expected);
    EXPECT_EQ(recorder.slices, 3);

    // Each slice wrote from its own first sample: the channel pointers moved.
    const auto out = block.output(0);
    for (int32 i = 0; i < 32; ++i)
        EXPECT_EQ(out[i], i < 5 ? 1.f : i < 20 ? 2.f : 3.f) << i;
    // And came back to the start of their buffers.
    const auto& internal = adapter.processData().outputs[0];
    EXPECT_EQ(internal.channelBuffers32[0][0], 1.f);
}

TEST_F(ProcessDataAdapterTest, AnEventAtOffsetZeroComesBeforeAnyAudio)
{
    ProcessDataBuilder block(16);
    events.add(noteOnEvent(0, 60));
    block.withEvents(&events);
    adapter.process(block.data());
    // No zero-length slice comes before an event at offset 0.
    const std::vector<Step> expected = {{Entry::Note, 0, 0}, {Entry::Slice, 0, 16}};
    EXPECT_EQ(steps(recorder.log), expected);
}

TEST_F(ProcessDataAdapterTest, EventPositionIsTheCountOfSamplesRenderedBeforeIt)
{
    ProcessDataBuilder block(64);
    block.withEvents(&events);
    // An empty first block moves the position to 64.
    adapter.process(block.data());

    events.add(noteOnEvent(10, 60));
    events.add(noteOnEvent(40, 62));
    events.add(noteOnEvent(64, 63)); // at numSamples
    // Negative offsets, and offsets at or past numSamples, are dropped.
    events.add(noteOnEvent(-1, 64));
    events.add(noteOnEvent(1000, 65));
    adapter.process(block.data());

    const auto notes = recorder.only(Entry::Note);
    ASSERT_EQ(notes.size(), 2u);
    // 64 samples rendered before plus offset 10 gives 74. Offset 40 gives 104, which is 8 into the
    // sub-block starting at 32.
    EXPECT_EQ(notes[0].position, 74);
    EXPECT_EQ(notes[0].length, 10);
    EXPECT_EQ(notes[1].position, 104);
    EXPECT_EQ(notes[1].length, 8) << "offset within the second sub-block";
}

TEST_F(ProcessDataAdapterTest, MusicalClockAdvancesPerSubBlockAndFollowsHostJumps)
{
    adapter.setSampleRate(48000.0);
    // Quarter notes per sample: 120 / (48000 * 60) = 1/24000, so each 32-sample sub-block moves
    // the clock by 32/24000.
    const double quarter = 120.0 / (48000.0 * 60.0);
    ProcessDataBuilder block(128);
    block.withContext(48000, 120, 8.0);
    // Three blocks of 128 samples, four sub-blocks each, give 12 slices.
    adapter.process(block.data());
    // The host reports 8.0 again (a stopped transport): the clock runs on.
    adapter.process(block.data());
    // A changed host value counts as a jump, and the clock follows it.
    block.context().projectTimeMusic = 20.0;
    adapter.process(block.data());

    const auto slices = recorder.only(Entry::Slice);
    ASSERT_EQ(slices.size(), 12u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_DOUBLE_EQ(slices[i].musicTime, 8.0 + 32.0 * static_cast<double>(i) * quarter) << i;
    EXPECT_EQ(slices[8].musicTime, 20.0);
    EXPECT_DOUBLE_EQ(slices[9].musicTime, 20.0 + 32.0 * quarter);

    // Only projectTimeMusic moves; the rest is the host's.
    const auto& context = adapter.processData().processContext;
    EXPECT_EQ(context.tempo, 120.0);
    EXPECT_EQ(context.sampleRate, 48000.0);
    EXPECT_TRUE(Tolvek::AudioCore::isTempoValid(context));
}

TEST_F(ProcessDataAdapterTest, ContextWithoutValidFlagsIsFollowedAndItsFlagsPassedOn)
{
    struct Case
    {
        const char* name;
        double tempo, musicTime;
        double expectedAfterOneSubBlock;
    };
    // A host that fills nothing leaves tempo 0: the clock stands still. A
    // host that fills the fields but not the flags is followed all the same;
    // modules read the flags and decide whether to trust the values.
    const Case kCases[] = {
        {"nothing_filled", 0.0, 0.0, 0.0},
        {"fields_without_flags", 150.0, 3.0, 3.0 + 32 * 150.0 / (44100.0 * 60.0)}};
    // In the second case one sub-block adds 32 * 150 / (44100 * 60), about 0.0018 quarters.
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ProcessDataAdapter fresh;
        fresh.setup(&component);
        Recorder seen;
        install(fresh, seen);
        ProcessDataBuilder block(64);
        block.withContext(44100, c.tempo, c.musicTime);
        // Clears every validity flag.
        block.context().state = 0;
        fresh.process(block.data());

        const auto slices = seen.only(Entry::Slice);
        ASSERT_EQ(slices.size(), 2u);
        EXPECT_EQ(slices[0].musicTime, c.musicTime);
        EXPECT_DOUBLE_EQ(slices[1].musicTime, c.expectedAfterOneSubBlock);
        // The flags are passed on as the host sent them, all unset.
        EXPECT_FALSE(Tolvek::AudioCore::isTempoValid(fresh.processData().processContext));
        EXPECT_FALSE(
            Tolvek::AudioCore::isProjectTimeMusicValid(fresh.processData().processContext));
    }
}

TEST_F(ProcessDataAdapterTest, WithoutAContextThePreviousOneStaysAndTheClockRunsOn)
{
    const double quarter = 120.0 / (44100.0 * 60.0);
    ProcessDataBuilder block(64);
    block.withContext(44100, 120, 2.0);
    adapter.process(block.data());
    // With no context the adapter keeps the last one and runs its clock on from the first block's
    // end: 64, then 96 samples past 2.0.
    block.withoutContext();
    adapter.process(block.data());

    const auto slices = recorder.only(Entry::Slice);
    ASSERT_EQ(slices.size(), 4u);
    EXPECT_DOUBLE_EQ(slices[2].musicTime, 2.0 + 64 * quarter);
    EXPECT_DOUBLE_EQ(slices[3].musicTime, 2.0 + 96 * quarter);
    EXPECT_EQ(adapter.processData().processContext.tempo, 120.0);
}

TEST_F(ProcessDataAdapterTest, OnlyTheChannelsBothSidesHaveAreCopiedBack)
{
    struct Case
    {
        const char* name;
        int32 hostChannels, engineChannels;
    };
    // The engine gets the host's channel count capped at four: six host channels give four, and
    // host channels 4 and 5 are only cleared.
    constexpr Case kCases[] = {{"stereo", 2, 2}, {"mono", 1, 1}, {"six", 6, 4}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // Reset so that each case's single slice writes 1 plus 100 per channel.
        recorder = Recorder();
        ProcessDataBuilder block(32, c.hostChannels);
        block.fillOutputs(7.f);
        adapter.process(block.data());
        ASSERT_EQ(recorder.log.size(), 1u);
        EXPECT_EQ(recorder.log[0].numChannels, c.engineChannels);
        for (int32 ch = 0; ch < c.hostChannels; ++ch)
        {
            // In the six-channel case channels 4 and 5 expect 0: cleared although prefilled with
            // 7.
            const float expected = ch < c.engineChannels ? 1.f + 100.f * ch : 0.f;
            EXPECT_EQ(block.output(ch)[0], expected) << ch;
            EXPECT_EQ(block.output(ch)[31], expected) << ch;
        }
    }
}

TEST_F(ProcessDataAdapterTest, BrokenHostBuffersAreNeverDereferenced)
{
    ProcessDataBuilder block(64);
    events.add(noteOnEvent(3, 60));
    block.withEvents(&events);
    ProcessData& data = block.data();

    // More buses than the component has: the engine gets one, the host's
    // extra buses are only cleared.
    std::vector<float> spare(64, 7.f);
    float* spareChannels[1] = {spare.data()};
    // Bus 0 is the builder's own; buses 1 and 2 share one prefilled channel.
    AudioBusBuffers three[3] = {*data.outputs, hostBus(1, spareChannels),
                                hostBus(1, spareChannels)};
    data.outputs = three;
    data.numOutputs = 3;
    adapter.process(data);
    EXPECT_EQ(recorder.log.back().numOutputs, 1);
    // The extra host buses were zeroed.
    EXPECT_EQ(spare[10], 0.f);
    EXPECT_EQ(block.output(0)[0], 1.f);

    // A hole in the channel array, and no channel array at all.
    float* holes[2] = {nullptr, block.output(1).data()};
    AudioBusBuffers holed = hostBus(2, holes);
    data.outputs = &holed;
    data.numOutputs = 1;
    // The next call's first slice has this number. The event at 3 makes that slice cover sample 0,
    // so channel 1 reads 100 plus the number.
    const int firstSlice = recorder.slices + 1;
    adapter.process(data);
    EXPECT_EQ(block.output(1)[0], 100.f + static_cast<float>(firstSlice));
    // A bus that claims channels but has no pointer array must not be written through.
    AudioBusBuffers empty = hostBus(2, nullptr);
    data.outputs = &empty;
    adapter.process(data);

    // No outputs array: the engine still runs and the notes still arrive.
    data.outputs = nullptr;
    const auto before = recorder.only(Entry::Note).size();
    adapter.process(data);
    EXPECT_EQ(recorder.only(Entry::Note).size(), before + 1);
    // Four process calls of 64 samples each; the position advanced for all of them despite the
    // broken buffers.
    EXPECT_EQ(adapter.position(), 4 * 64);
}

TEST(ProcessDataAdapterInput, HostInputBusZeroIsCopiedInPerSubBlock)
{
    BusComponentDouble component;
    component.addEventInput(16).addAudioOutput(2).addAudioInput(2);
    ProcessDataAdapter adapter;
    adapter.setup(&component);
    Recorder recorder;
    install(adapter, recorder);

    // 100 samples with two outputs and two inputs. Input channel 0 holds the ramp 0 to 99, so a
    // slice's first input sample equals its start.
    ProcessDataBuilder block(100, 2, 2);
    for (int32 i = 0; i < 100; ++i)
        block.input(0)[i] = static_cast<float>(i);
    adapter.process(block.data());
    const auto slices = recorder.only(Entry::Slice);
    ASSERT_EQ(slices.size(), 4u);
    for (const auto& s : slices)
    {
        EXPECT_EQ(s.numInputs, 1);
        EXPECT_EQ(s.value, static_cast<double>(s.position));
    }

    // Without an input bus on the component nothing is copied in.
    BusComponentDouble instrument;
    addInstrumentBuses(instrument);
    ProcessDataAdapter noInput;
    noInput.setup(&instrument);
    Recorder seen;
    install(noInput, seen);
    // The host block still carries inputs, but a component without an input bus gets none passed
    // to the engine.
    noInput.process(block.data());
    EXPECT_EQ(seen.log[0].numInputs, 0);
}

TEST_F(ProcessDataAdapterTest, HostBlockAllocatesNothing)
{
    // 512 samples with a note-on every 8 samples and its note-off 3 samples later, plus a point at
    // each note-on spread over five queues.
    ProcessDataBuilder block(512);
    for (int32 i = 0; i < 64; ++i)
    {
        events.add(noteOnEvent(i * 8, static_cast<int16>(36 + i)));
        events.add(noteOffEvent(i * 8 + 3, static_cast<int16>(36 + i)));
        changes.addPoint(static_cast<ParamID>(i % 5), i * 8, 0.01 * i);
    }
    block.withEvents(&events).withParameterChanges(&changes).withContext(48000, 128, 1.0);

    // Counting starts after the fixture and block are built, so only the process calls are
    // measured.
    AllocationCounter counter;
    for (int round = 0; round < 4; ++round)
    {
        adapter.process(block.data());
        block.advanceTransport();
    }
    // A final zero-sample flush is counted too.
    block.setNumSamples(0);
    adapter.process(block.data());
    EXPECT_EQ(counter.count(), 0u);
    // Four blocks of 128 note events each; the flush delivers none.
    EXPECT_EQ(recorder.only(Entry::Note).size(), 4u * 128u);
}
