// End to end from the host's block to the engine's root processor, wired as
// the audio component wires it: a note reaches the engine at the same
// absolute sample and the audio changes at that sample, whatever block size
// the host uses.

#include "vst/process_data_adapter.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/vst/process_data_builder.h"
#include "tests/vst/bus_component_double.h"
#include "tools/vsthost/host_event_list.h"

#include "audiocore/processor.h"
#include "audiocore/processor_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Vantle::Test;
using namespace Vantle::VstHost;
using Tolvek::AudioCore::EngineProcessData;
using Tolvek::AudioCore::ProcessorEvent;

namespace
{

// A root processor that plays its gate: 1 while a note is held, 0 otherwise,
// and remembers every run it was given.
class ProbeRoot : public Tolvek::AudioCore::Processor
{
public:
    struct Run
    {
        int64_t position;
        int32 numSamples;
    };

    ProbeRoot() { runs.reserve(40000); }

    bool process(EngineProcessData& data) noexcept override
    {
        runs.push_back({data.position, data.numSamples});
        for (int32 c = 0; c < data.outputs[0].numChannels; ++c)
            std::fill_n(data.outputs[0].channelBuffers32[c], data.numSamples,
                        static_cast<float>(gate));
        return Processor::process(data);
    }

    std::vector<Run> runs;
};

// What the audio component's event callback does with an accepted event.
struct EngineBinding
{
    void deliver(Event& event, int64_t position) noexcept
    {
        ProcessorEvent engineEvent;
        engineEvent.busIndex = event.busIndex;
        engineEvent.sampleOffset = event.sampleOffset;
        engineEvent.ppqPosition = event.ppqPosition;
        engineEvent.flags = event.flags;
        engineEvent.type = event.type;
        std::memcpy(&engineEvent.noteOn, &event.noteOn, 20);
        engineEvent.position = position;
        root.handleEvent(engineEvent);
    }

    ProbeRoot& root;
};

// The product's buses, an adapter set up on them and the probe root behind it, wired as the
// audio component wires its engine.
struct AdaptedRoot
{
    AdaptedRoot()
    {
        addInstrumentBuses(component);
        adapter.setup(&component);
        adapter.setProcessCallback(VstImpl::ProcessCallback::bind<&ProbeRoot::process>(root));
        adapter.setEventCallback(VstImpl::EventCallback::bind<&EngineBinding::deliver>(binding));
    }
    AdaptedRoot(const AdaptedRoot&) = delete;
    AdaptedRoot& operator=(const AdaptedRoot&) = delete;

    BusComponentDouble component;
    VstImpl::ProcessDataAdapter adapter;
    ProbeRoot root;
    EngineBinding binding{root};
};

} // namespace

TEST(ProcessorEventDelivery, NotesLandOnTheSameSampleWhateverTheHostBlockSize)
{
    constexpr int64_t kNoteOn = 1000;
    constexpr int64_t kNoteOff = 5003;
    constexpr int64_t kLength = 8192;

    for (int32 blockSize : {1, 31, 32, 33, 512, 8192})
    {
        SCOPED_TRACE(blockSize);
        AdaptedRoot engine;
        VstImpl::ProcessDataAdapter& adapter = engine.adapter;
        ProbeRoot& root = engine.root;

        ProcessDataBuilder block(blockSize);
        HostEventList events;
        block.withEvents(&events);
        std::vector<float> rendered;
        for (int64_t start = 0; start < kLength; start += blockSize)
        {
            // The last block is shorter where the size does not divide the length.
            const auto samples = static_cast<int32>(std::min<int64_t>(blockSize, kLength - start));
            block.setNumSamples(samples);
            events.clear();
            for (auto [at, on] : {std::pair{kNoteOn, true}, std::pair{kNoteOff, false}})
                if (at >= start && at < start + samples)
                {
                    const auto offset = static_cast<int32>(at - start);
                    events.add(on ? noteOnEvent(offset, 60) : noteOffEvent(offset, 60));
                }
            adapter.process(block.data());
            rendered.insert(rendered.end(), block.output(0).begin(),
                            block.output(0).begin() + samples);
            block.advanceTransport();
        }

        EXPECT_EQ(root.noteOnPosition, kNoteOn);
        EXPECT_EQ(root.gate, 0);
        ASSERT_EQ(rendered.size(), static_cast<size_t>(kLength));
        int wrong = 0;
        for (int64_t i = 0; i < kLength; ++i)
        {
            const float expected = (i >= kNoteOn && i < kNoteOff) ? 1.f : 0.f;
            if (rendered[static_cast<size_t>(i)] != expected && ++wrong < 4)
                ADD_FAILURE() << "sample " << i;
        }

        // Runs are contiguous, never longer than a sub-block, and end at
        // both note positions.
        int64_t expectedStart = 0;
        for (const auto& run : root.runs)
        {
            ASSERT_EQ(run.position, expectedStart);
            ASSERT_GT(run.numSamples, 0);
            ASSERT_LE(run.numSamples, 32);
            expectedStart += run.numSamples;
        }
        EXPECT_EQ(expectedStart, kLength);
        for (int64_t edge : {kNoteOn, kNoteOff})
            EXPECT_TRUE(std::any_of(root.runs.begin(), root.runs.end(),
                                    [edge](const ProbeRoot::Run& r) { return r.position == edge; }))
                << edge;
    }
}

TEST(ProcessorEventDelivery, EngineBlockAllocatesNothingUpToTheLargestHostBlock)
{
    AdaptedRoot engine;
    VstImpl::ProcessDataAdapter& adapter = engine.adapter;
    ProbeRoot& root = engine.root;

    ProcessDataBuilder block(8192);
    HostEventList events;
    for (int32 i = 0; i < 100; ++i)
    {
        events.add(noteOnEvent(i * 80, 60));
        events.add(noteOffEvent(i * 80 + 40, 60));
    }
    block.withEvents(&events).withContext(48000, 120, 0.0);

    AllocationCounter counter;
    adapter.process(block.data());
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(root.noteOnPosition, 99 * 80);
}
