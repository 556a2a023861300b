// The audio processor of the loaded module as the common VST3 validators and
// hosts drive it: bus consistency, refused queries, blocks a careless host
// sends, the set-up/activate/process order and its repeated cycles, the
// connection with the controller, and allocation-free processing.

#include "tests/plugin/bundle_host.h"

#include "tests/support/module_heap_counter.h"
#include "tests/support/signal_probes.h"
#include "tools/vsthost/host_message.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::BundleController;
using Vantle::Test::BundleProcessor;
using Vantle::Test::BundleTest;
using Vantle::Test::kE4Hz;
using Vantle::Test::playedPitch;
using Vantle::Test::toU16String;
using Vantle::VstHost::noteOnEvent;

namespace
{

// count is indexed by media type, then direction. The SDK's kAudio/kEvent and kInput/kOutput are 0
// and 1, so a 2x2 array covers all four. infos holds every bus in the order buses() walks them.
struct BusSnapshot
{
    int32 count[2][2]{};
    std::vector<BusInfo> infos;
    bool operator==(const BusSnapshot& other) const
    {
        // Byte comparison of the counts and of each BusInfo. buses() value-initializes every
        // BusInfo, so the name arrays are compared in full as well.
        return std::memcmp(count, other.count, sizeof(count)) == 0 &&
               infos.size() == other.infos.size() &&
               std::memcmp(infos.data(), other.infos.data(), infos.size() * sizeof(BusInfo)) == 0;
    }
};

BusSnapshot buses(IComponent& component)
{
    BusSnapshot snapshot;
    // Walks audio input, audio output, event input and event output. Every bus the component
    // counts must answer getBusInfo.
    for (MediaType type : {kAudio, kEvent})
        for (BusDirection dir : {kInput, kOutput})
        {
            const int32 n = component.getBusCount(type, dir);
            snapshot.count[type][dir] = n;
            for (int32 i = 0; i < n; ++i)
            {
                BusInfo info{};
                EXPECT_EQ(component.getBusInfo(type, dir, i, info), kResultOk);
                snapshot.infos.push_back(info);
            }
        }
    return snapshot;
}

// Each test gets one processor that has been created but not initialized, so a test can call it
// before initialize.
class BundleProcessorTest : public BundleTest
{
protected:
    void SetUp() override
    {
        BundleTest::SetUp();
        // A fatal failure in BundleTest::SetUp only returned from that function, so it is checked
        // here before factory is used.
        if (HasFatalFailure()) return;
        processor = std::make_unique<BundleProcessor>(*factory);
        // The tests call through all three interfaces without further null checks.
        ASSERT_TRUE(processor->component && processor->processor && processor->connection);
    }
    // Frees the instance while the module is still loaded.
    void TearDown() override { processor.reset(); }

    std::unique_ptr<BundleProcessor> processor;
};

} // namespace

// The validator's mandatory extension: asked for by its interface id through
// any face of the processor, it answers the context fields the engine reads.
TEST_F(BundleProcessorTest, AnswersWhichContextFieldsItNeeds)
{
    // The processor is initialized before the interface is asked for.
    ASSERT_EQ(processor->initialize(), kResultOk);
    const TUID iid = INLINE_UID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
    // The same interface must be reachable from both the component face and the processor face of
    // the one object.
    for (FUnknown* face : {static_cast<FUnknown*>(processor->component.get()),
                           static_cast<FUnknown*>(processor->processor.get())})
    {
        void* obj = nullptr;
        ASSERT_EQ(face->queryInterface(iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        // The object queryInterface returned is used as IProcessContextRequirements. It must ask
        // the host for tempo and musical project time.
        auto* requirements = static_cast<IProcessContextRequirements*>(obj);
        EXPECT_EQ(requirements->getProcessContextRequirements(),
                  IProcessContextRequirements::kNeedTempo |
                      IProcessContextRequirements::kNeedProjectTimeMusic);
        // Balances the reference that queryInterface added.
        requirements->release();
    }
}

TEST_F(BundleProcessorTest, BusesAreConsistentAndQueriesOutsideThemRefused)
{
    ASSERT_EQ(processor->initialize(), kResultOk);
    IComponent& component = *processor->component;
    // Exactly one event input and one audio output, and no other buses.
    ASSERT_EQ(component.getBusCount(kEvent, kInput), 1);
    ASSERT_EQ(component.getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component.getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component.getBusCount(kEvent, kOutput), 0);

    struct Expected
    {
        MediaType type;
        std::u16string name;
        int32 channels;
    };
    // The event input carries 16 channels and the audio output 2.
    const Expected expected[] = {{kEvent, u"Event In 1", 16}, {kAudio, u"Audio Out 1", 2}};
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.type);
        BusInfo info{};
        // The event bus is an input and the audio bus an output, so the direction follows from the
        // type.
        const BusDirection dir = e.type == kEvent ? kInput : kOutput;
        ASSERT_EQ(component.getBusInfo(e.type, dir, 0, info), kResultOk);
        EXPECT_EQ(info.mediaType, e.type);
        EXPECT_EQ(info.direction, dir);
        EXPECT_EQ(toU16String(info.name), e.name);
        EXPECT_EQ(info.channelCount, e.channels);
        EXPECT_EQ(info.busType, kMain);
        EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
        EXPECT_EQ(component.activateBus(e.type, dir, 0, true), kResultOk);
    }
    SpeakerArrangement arrangement = 0;
    // The output's arrangement must be stereo, agreeing with the channel count of 2 in its
    // BusInfo.
    ASSERT_EQ(processor->processor->getBusArrangement(kOutput, 0, arrangement), kResultOk);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
    EXPECT_EQ(SpeakerArr::getChannelCount(arrangement), 2);

    struct Query
    {
        const char* name;
        MediaType type;
        BusDirection dir;
        int32 index;
    };
    // Covers an index past the only bus, a negative index, both absent directions, and a media
    // type and a direction outside the SDK's values.
    const Query refused[] = {
        {"second_event_input", kEvent, kInput, 1},
        {"negative_index", kAudio, kOutput, -1},
        {"audio_input", kAudio, kInput, 0},
        {"event_output", kEvent, kOutput, 0},
        {"media_type_7", 7, kInput, 0},
        {"direction_5", kAudio, 5, 0},
    };
    for (const Query& q : refused)
    {
        SCOPED_TRACE(q.name);
        BusInfo info{};
        EXPECT_NE(component.getBusInfo(q.type, q.dir, q.index, info), kResultOk);
        EXPECT_NE(component.activateBus(q.type, q.dir, q.index, true), kResultOk);
        // getBusArrangement takes no media type and only describes audio buses, so it is checked
        // for the audio cases alone.
        if (q.type == kAudio)
        {
            EXPECT_NE(processor->processor->getBusArrangement(q.dir, q.index, arrangement),
                      kResultOk);
        }
    }
    // Only 32-bit samples are accepted.
    EXPECT_EQ(processor->processor->canProcessSampleSize(kSample32), kResultOk);
    EXPECT_EQ(processor->processor->canProcessSampleSize(kSample64), kResultFalse);
}

// Blocks a careless host sends: nothing may crash, and the processor plays
// normally afterwards.
TEST_F(BundleProcessorTest, EmptyAndBrokenBlocksAreSafe)
{
    processor->start(48000.0, 512);
    // Filled with 0.25 so that a render writing silence into the buffer can be seen.
    std::vector<float> samples(64, 0.25f);
    float* nullChannels[2] = {nullptr, nullptr};
    float* oneChannel[1] = {samples.data()};

    struct Case
    {
        const char* name;
        int32 numSamples;
        int32 numOutputs;
        bool outputs;     // the bus record is there
        int32 channels;   // its channel count
        float** pointers; // its channel array
    };
    // Each case breaks one part of the ProcessData: sample count, output count, the bus record,
    // its channel array or its channel count.
    const Case cases[] = {
        {"zero_samples_no_buffers", 0, 0, false, 0, nullptr},
        {"zero_samples_null_outputs", 0, 1, false, 0, nullptr},
        {"no_output_bus", 64, 0, false, 0, nullptr},
        {"outputs_counted_but_null", 64, 1, false, 0, nullptr},
        {"null_channel_array", 64, 1, true, 2, nullptr},
        {"null_channels", 64, 1, true, 2, nullChannels},
        {"no_channels", 64, 1, true, 0, nullptr},
        {"fewer_channels", 64, 1, true, 1, oneChannel},
        {"negative_samples", -5, 1, true, 1, oneChannel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both records are value-initialized each time, so the fields not set here (inputs,
        // events, parameter changes and context) are null or zero.
        AudioBusBuffers bus{};
        bus.numChannels = c.channels;
        bus.channelBuffers32 = c.pointers;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = c.numSamples;
        data.numOutputs = c.numOutputs;
        data.outputs = c.outputs ? &bus : nullptr;
        // The return code is not checked; the call must only not crash.
        processor->processor->process(data);
        // Only fewer_channels meets this condition. Its one channel must have been rendered into,
        // taking samples[0] from 0.25 to 0. The negative-count case, which uses the same buffer,
        // is excluded by numSamples > 0.
        if (c.pointers == oneChannel && c.numSamples > 0)
        {
            EXPECT_EQ(samples[0], 0.f) << "the one channel given is rendered into (silence)";
        }
    }
    // After the broken blocks, a note on key 64 must still sound. The part from sample 4800 onward
    // must be louder than -30 dB RMS.
    const auto left = processor->render(9600, 480, {{0, noteOnEvent(0, 64)}});
    EXPECT_GT(Vantle::Test::rmsDb(std::span<const float>(left).subspan(4800)), -30.0);
}

// The orders validators try: set-up before initialize, process before
// activation, doubled calls; then full cycles through every supported rate,
// half of them with terminate/initialize, each keeping buses and patch and
// playing in tune at its own rate.
TEST_F(BundleProcessorTest, SetUpActivateProcessCyclesKeepBusesPatchAndTuning)
{
    auto early = Vantle::Test::processSetup(44100.0, 512);
    // setupProcessing is accepted even before initialize.
    EXPECT_EQ(processor->processor->setupProcessing(early), kResultOk) << "before initialize";
    ASSERT_EQ(processor->initialize(), kResultOk);
    Vantle::Test::ProcessDataBuilder block(256);
    // Outputs are prefilled with 0.25 for a process call made before the processor is active; that
    // call must still return kResultOk.
    block.fillOutputs(0.25f);
    EXPECT_EQ(processor->processor->process(block.data()), kResultOk) << "before setActive";
    ASSERT_EQ(processor->component->setActive(true), kResultOk);
    EXPECT_EQ(processor->component->setActive(true), kResultOk) << "twice";
    ASSERT_EQ(processor->processor->setProcessing(true), kResultOk);
    EXPECT_EQ(processor->processor->setProcessing(true), kResultOk) << "twice";

    Vantle::VstHost::HostParameterChanges changes;
    changes.addPoint(6, 0, 0.6); // Filter cutoff: part of the patch to keep
    processor->process(0, &changes);
    // The buses and the saved state captured after the cutoff change are the reference for every
    // cycle below.
    const BusSnapshot firstBuses = buses(*processor->component);
    const std::string patch = processor->state();
    // At 44100 Hz the played pitch must be within 0.1 Hz of E4.
    EXPECT_NEAR(playedPitch(*processor, 44100.0), kE4Hz, 0.1);

    int cycle = 0;
    for (const double rate : {48000.0, 88200.0, 96000.0, 44100.0})
    {
        SCOPED_TRACE(rate);
        processor->stop();
        // This is a second deactivation after stop, and it must also succeed.
        EXPECT_EQ(processor->component->setActive(false), kResultOk) << "twice";
        // The cycle counter is incremented before the test, so cycles 1 and 3 (48000 and 96000 Hz)
        // go through terminate and initialize. 88200 and 44100 Hz only stop and start.
        if (++cycle % 2 == 1)
        {
            ASSERT_EQ(processor->component->terminate(), kResultOk);
            ASSERT_EQ(processor->initialize(), kResultOk);
        }
        processor->start(rate, 1024);
        // Buses must match the first snapshot byte for byte, and the saved state must equal the
        // captured patch, even across terminate.
        EXPECT_TRUE(buses(*processor->component) == firstBuses);
        EXPECT_EQ(processor->state(), patch);
        EXPECT_NEAR(playedPitch(*processor, rate), kE4Hz, 0.1);
    }

    // A refused set-up while inactive leaves nothing to render with.
    processor->stop();
    auto refused = Vantle::Test::processSetup(22050.0, 512);
    // 22050 Hz is not a supported rate and is refused.
    EXPECT_EQ(processor->processor->setupProcessing(refused), kResultFalse);
    refused = Vantle::Test::processSetup(48000.0, 512);
    refused.symbolicSampleSize = kSample64;
    // A supported rate with 64-bit samples is still refused, which matches canProcessSampleSize.
    EXPECT_EQ(processor->processor->setupProcessing(refused), kResultFalse);
}

// The host connects the two halves both ways and later takes the link down;
// they exchange no messages, and a message the host sends is harmless.
TEST_F(BundleProcessorTest, ConnectsToTheControllerAndDisconnects)
{
    BundleController controller(*factory);
    ASSERT_TRUE(controller.connection);
    ASSERT_EQ(processor->initialize(), kResultOk);
    ASSERT_EQ(controller.initialize(), kResultOk);
    IConnectionPoint* processorPoint = processor->connection;
    IConnectionPoint* controllerPoint = controller.connection;

    // A null peer is a bad argument.
    EXPECT_EQ(processorPoint->connect(nullptr), kInvalidArgument);
    ASSERT_EQ(processorPoint->connect(controllerPoint), kResultOk);
    ASSERT_EQ(controllerPoint->connect(processorPoint), kResultOk);
    // While a peer is connected, a second connect is refused on either side.
    EXPECT_NE(processorPoint->connect(controllerPoint), kResultOk) << "one peer at a time";
    EXPECT_NE(controllerPoint->connect(processorPoint), kResultOk) << "one peer at a time";

    Vantle::VstHost::HostMessage message;
    message.setMessageID("Vantle.Test");
    // A message with an id neither side uses; the return codes are ignored and the calls must only
    // not crash.
    processorPoint->notify(&message);
    controllerPoint->notify(&message);

    EXPECT_EQ(processorPoint->disconnect(controllerPoint), kResultOk);
    EXPECT_EQ(controllerPoint->disconnect(processorPoint), kResultOk);
    // A second disconnect is refused once the link is down.
    EXPECT_NE(processorPoint->disconnect(controllerPoint), kResultOk) << "already apart";
    EXPECT_NE(controllerPoint->disconnect(processorPoint), kResultOk) << "already apart";

    // And again, as hosts do when they rebuild a plug-in's graph.
    EXPECT_EQ(processorPoint->connect(controllerPoint), kResultOk);
    EXPECT_EQ(controllerPoint->connect(processorPoint), kResultOk);
    EXPECT_EQ(controllerPoint->disconnect(processorPoint), kResultOk);
    EXPECT_EQ(processorPoint->disconnect(controllerPoint), kResultOk);
}

// The module carries its own C++ runtime, whose operator new takes memory from the system's
// C heap, where the counter sees it: creating an instance allocates, a block with notes and
// automation does not.
TEST_F(BundleProcessorTest, ProcessingAllocatesNothingInsideTheModule)
{
    // The counter must first hook the loaded module's handle; if it cannot, the test stops.
    ASSERT_TRUE(Vantle::Test::countModuleHeap(module.handle));
    {
        // A sanity check: creating another processor must count allocations. This proves the
        // counter sees memory taken inside the module, so the zero at the end means something. The
        // instance is destroyed at the end of this scope.
        const Vantle::Test::ModuleHeapCounter counter;
        BundleProcessor other(*factory);
        EXPECT_GT(counter.count(), 0u) << "the counter reaches inside the module";
    }
    processor->start(48000.0, 512);
    Vantle::Test::ProcessDataBuilder block(512);
    Vantle::VstHost::HostEventList events;
    Vantle::VstHost::HostParameterChanges changes;
    // Sixteen notes, keys 48 to 63, at sample offsets 0 to 15.
    for (int16 key = 48; key < 64; ++key)
        events.add(noteOnEvent(key - 48, key));
    block.withEvents(&events).withParameterChanges(&changes);
    // The warm-up block runs before the counter below exists, so nothing it allocates is counted.
    EXPECT_EQ(processor->processor->process(block.data()), kResultOk) << "warm-up";

    // Every block releases the sixteen keys and strikes them again, with
    // automation in between.
    events.clear();
    // Each key gets a note-off at offset 100 and a new note-on at 200 plus the key, which is 248
    // to 263.
    for (int16 key = 48; key < 64; ++key)
    {
        events.add(Vantle::VstHost::noteOffEvent(100, key));
        events.add(noteOnEvent(200 + key, key));
    }
    // Cutoff (tag 6) is automated from 0.3 at offset 0 to 0.7 at offset 300.
    changes.addPoint(6, 0, 0.3);
    changes.addPoint(6, 300, 0.7);
    const Vantle::Test::ModuleHeapCounter counter;
    // The same block, events and changes are processed eight times without being cleared, so every
    // block repeats the release and strike pattern.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(processor->processor->process(block.data()), kResultOk);
    // None of the eight blocks allocated inside the module.
    EXPECT_EQ(counter.count(), 0u);
}
