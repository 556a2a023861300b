// The audio processor as a host and a validator see it: interfaces, buses,
// set-up rules, connection codes and the lifecycle around them.

#include "tests/plugin/processor_host.h"

#include "plugin/plugin_ids.h"

#include "tests/support/allocation_counter.h"
#include "tools/vsthost/host_object.h"

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::ProcessorHost;
using Vantle::Test::processSetup;
using Vantle::Test::toU16String;

namespace
{

// The host's side of a connection: only its identity matters here.
class PeerDouble : public Vantle::VstHost::HostObject<IConnectionPoint>
{
public:
    // Every call succeeds and does nothing, so the processor's answers in ConnectsToOnePeerAtATime
    // come from its own bookkeeping; only the double's address and its reference count are
    // checked.
    tresult PLUGIN_API connect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API disconnect(IConnectionPoint*) override { return kResultOk; }
    tresult PLUGIN_API notify(IMessage*) override { return kResultOk; }
};

// One bus lookup: the name feeds SCOPED_TRACE, and the type and direction fields take raw integers
// such as 2 or -1, so values outside the enums can be written.
struct BusQuery
{
    const char* name;
    MediaType type;
    BusDirection dir;
    int32 index;
};

// Out-of-range types, directions and indices must stay inside the bus lists.
constexpr BusQuery kMissingBuses[] = {
    {"audio_input", kAudio, kInput, 0},          {"event_output", kEvent, kOutput, 0},
    {"second_event_input", kEvent, kInput, 1},   {"negative_index", kEvent, kInput, -1},
    {"huge_index", kAudio, kOutput, 0x7FFFFFFF}, {"media_type_2", 2, kInput, 0},
    {"media_type_negative", -1, kOutput, 0},     {"direction_2", kAudio, 2, 0},
    {"direction_negative", kEvent, -1, 0},       {"both_out_of_range", 7, 9, 0},
};

// Defines what "the product's buses" means: the counts for all four type and direction pairs, then
// the full BusInfo of the two buses. It is reused after initialize, after terminate and after
// recovery from failed allocations.
void expectProductBuses(IComponent& component)
{
    EXPECT_EQ(component.getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(component.getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(component.getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(component.getBusCount(kEvent, kOutput), 0);

    // Zero-initialised once and reused for both buses, so each field checked for the audio bus
    // must be written by the second getBusInfo call.
    BusInfo info{};
    ASSERT_EQ(component.getBusInfo(kEvent, kInput, 0, info), kResultOk);
    EXPECT_EQ(toU16String(info.name), u"Event In 1");
    EXPECT_EQ(info.mediaType, kEvent);
    EXPECT_EQ(info.direction, kInput);
    EXPECT_EQ(info.channelCount, 16);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);

    ASSERT_EQ(component.getBusInfo(kAudio, kOutput, 0, info), kResultOk);
    EXPECT_EQ(toU16String(info.name), u"Audio Out 1");
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, kOutput);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, BusInfo::kDefaultActive);
}

} // namespace

TEST(AudioComponent, AnswersItsFourInterfacesFromOneReferenceCount)
{
    ProcessorHost host;
    struct Case
    {
        const char* name;
        const TUID& iid;
    };
    const Case cases[] = {{"component", IComponent::iid},
                          {"plugin_base", IPluginBase::iid},
                          {"funknown", FUnknown::iid},
                          {"audio_processor", IAudioProcessor::iid},
                          {"connection_point", IConnectionPoint::iid},
                          {"process_context_requirements", IProcessContextRequirements::iid}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        void* obj = nullptr;
        // ASSERT ends the loop at the first id the component refuses, so later ids are not
        // queried.
        ASSERT_EQ(host.component->queryInterface(c.iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        auto* face = static_cast<FUnknown*>(obj);
        // Every face shares one count.
        const uint32 throughFace = face->addRef();
        // If the face's addRef yields 3, the component's must yield 4; separate counters per face
        // would give a different number.
        EXPECT_EQ(host.component->addRef(), throughFace + 1);
        // The three releases undo the component's addRef, the face's addRef and the reference that
        // queryInterface added.
        host.component->release();
        face->release();
        face->release();
    }
    // Seeded with a non-null value so the check below shows that a refused query writes null
    // rather than leaving the pointer alone.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(host.component->queryInterface(IMessage::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);

    // The IComponent face is the one the three FUnknown-derived ids share.
    void* component = nullptr;
    void* base = nullptr;
    host.component->queryInterface(IComponent::iid, &component);
    host.component->queryInterface(IPluginBase::iid, &base);
    // Both pointers hold a reference from queryInterface, and each is released once below.
    EXPECT_EQ(component, base);
    static_cast<FUnknown*>(component)->release();
    static_cast<FUnknown*>(base)->release();
}

// Hosts that honour the extension fill in only what is asked for: the tempo
// and the musical position are what the engine's synced modules read. Asked,
// as hosts do, between initialize and setActive.
TEST(AudioComponent, AsksTheHostForTempoAndMusicalPositionOnly)
{
    ProcessorHost host;
    ASSERT_EQ(host.initialize(), kResultOk);
    FUnknownPtr<IProcessContextRequirements> requirements(host.component);
    ASSERT_TRUE(requirements);
    EXPECT_EQ(requirements->getProcessContextRequirements(),
              IProcessContextRequirements::kNeedTempo |
                  IProcessContextRequirements::kNeedProjectTimeMusic);
    // The VST3 values of the two flags, as a host compiled against any SDK sees them.
    EXPECT_EQ(requirements->getProcessContextRequirements(), (1u << 6) | (1u << 2));
}

TEST(AudioComponent, ReportsTheControllerClassItWasCreatedWith)
{
    ProcessorHost host;
    TUID cid{};
    ASSERT_EQ(host.component->getControllerClassId(cid), kResultOk);
    // Compares all 16 bytes of the TUID against kControllerUID, the id the controller class is
    // expected to be registered under.
    EXPECT_EQ(std::memcmp(cid, Vantle::kControllerUID.toTUID(), sizeof(TUID)), 0);
}

TEST(AudioComponent, ReportsOneEventInputAndOneStereoOutput)
{
    ProcessorHost host;
    ASSERT_EQ(host.initialize(), kResultOk);
    expectProductBuses(*host.component);

    // Seeding with 99 proves both answers write: kStereo for the output, and 0 for the refused
    // input.
    SpeakerArrangement arr = 99;
    EXPECT_EQ(host.processor->getBusArrangement(kOutput, 0, arr), kResultOk);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
    arr = 99;
    EXPECT_EQ(host.processor->getBusArrangement(kInput, 0, arr), kInvalidArgument);
    EXPECT_EQ(arr, 0u);
}

TEST(AudioComponent, BusQueriesOutsideTheListsAreRefused)
{
    ProcessorHost host;
    ASSERT_EQ(host.initialize(), kResultOk);
    for (const auto& c : kMissingBuses)
    {
        SCOPED_TRACE(c.name);
        // Only index-0 rows check the count, because the other rows reuse a pair that has a bus.
        // For example, second_event_input is kEvent/kInput, whose count is 1.
        if (c.index == 0)
        {
            EXPECT_EQ(host.component->getBusCount(c.type, c.dir), 0);
        }

        BusInfo info;
        // Every byte is set to 0x5A, so the checks below show that a refusal writes busType -1,
        // channelCount 0 and an empty name instead of leaving garbage.
        std::memset(&info, 0x5A, sizeof(info));
        EXPECT_EQ(host.component->getBusInfo(c.type, c.dir, c.index, info), kInvalidArgument);
        EXPECT_EQ(info.busType, -1);
        EXPECT_EQ(info.channelCount, 0);
        EXPECT_EQ(info.name[0], 0);

        EXPECT_EQ(host.component->activateBus(c.type, c.dir, c.index, true), kInvalidArgument);

        SpeakerArrangement arr = 99;
        // getBusArrangement takes no media type, so only the audio rows are asked.
        if (c.type == kAudio)
        {
            EXPECT_EQ(host.processor->getBusArrangement(c.dir, c.index, arr), kInvalidArgument);
            EXPECT_EQ(arr, 0u);
        }
    }
    // After all the refusals, valid activateBus calls in both directions still succeed.
    EXPECT_EQ(host.component->activateBus(kEvent, kInput, 0, true), kResultOk);
    EXPECT_EQ(host.component->activateBus(kAudio, kOutput, 0, false), kResultOk);
}

TEST(AudioComponent, TakesOnly32BitSamplesAtTheFourRates)
{
    ProcessorHost host;
    EXPECT_EQ(host.processor->canProcessSampleSize(kSample32), kResultOk) << "before any set-up";
    EXPECT_EQ(host.processor->canProcessSampleSize(kSample64), kResultFalse);
    ASSERT_EQ(host.initialize(), kResultOk);

    struct Case
    {
        const char* name;
        double rate;
        int32 sampleSize;
        tresult expected;
    };
    // Rates must match exactly: 44100.5 is refused while 44100 passes, and kSample64 is refused
    // even at a good rate.
    constexpr Case cases[] = {
        {"44100", 44100.0, kSample32, kResultOk},
        {"48000", 48000.0, kSample32, kResultOk},
        {"88200", 88200.0, kSample32, kResultOk},
        {"96000", 96000.0, kSample32, kResultOk},
        {"22050", 22050.0, kSample32, kResultFalse},
        {"192000", 192000.0, kSample32, kResultFalse},
        {"44100.5", 44100.5, kSample32, kResultFalse},
        {"zero", 0.0, kSample32, kResultFalse},
        {"sample64", 44100.0, kSample64, kResultFalse},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto setup = processSetup(c.rate, 512, c.sampleSize);
        EXPECT_EQ(host.processor->setupProcessing(setup), c.expected);
        EXPECT_EQ(host.processor->canProcessSampleSize(kSample64), kResultFalse);
        EXPECT_EQ(host.processor->canProcessSampleSize(kSample32), kResultOk);
    }
}

TEST(AudioComponent, ConnectsToOnePeerAtATime)
{
    ProcessorHost host;
    PeerDouble controller;
    PeerDouble other;
    EXPECT_EQ(host.connection->disconnect(nullptr), kResultOk) << "unconnected";
    EXPECT_EQ(host.connection->connect(nullptr), kInvalidArgument);
    EXPECT_EQ(host.connection->connect(&controller), kResultOk);
    // 2 means the double's own reference plus the one the processor takes on connect.
    EXPECT_EQ(controller.refCount(), 2u) << "the processor holds its peer";
    // A second peer is refused with kResultFalse while one is held, and disconnecting a peer that
    // is not held is an invalid argument.
    EXPECT_EQ(host.connection->connect(&other), kResultFalse);
    EXPECT_EQ(host.connection->disconnect(&other), kInvalidArgument);
    EXPECT_EQ(host.connection->disconnect(nullptr), kInvalidArgument) << "a peer is held";
    EXPECT_EQ(host.connection->notify(nullptr), kResultOk);
    EXPECT_EQ(host.connection->disconnect(&controller), kResultOk);
    EXPECT_EQ(controller.refCount(), 1u);
    EXPECT_EQ(host.connection->connect(&other), kResultOk);
    EXPECT_EQ(host.connection->disconnect(&other), kResultOk);

    {
        // Destroying a host whose processor still holds the peer must release it, bringing the
        // count back to 1.
        ProcessorHost closing;
        ASSERT_EQ(closing.connection->connect(&controller), kResultOk);
    }
    EXPECT_EQ(controller.refCount(), 1u) << "a peer still held goes with the processor";
}

TEST(AudioComponent, AnswersTheFixedQueries)
{
    ProcessorHost host;
    EXPECT_EQ(host.processor->getLatencySamples(), 0u);
    EXPECT_EQ(host.processor->getTailSamples(), kInfiniteTail);
    EXPECT_EQ(host.processor->setBusArrangements(nullptr, 0, nullptr, 0), kNotImplemented);
    EXPECT_EQ(host.component->setIoMode(kAdvanced), kNotImplemented);
    RoutingInfo in{}, out{};
    EXPECT_EQ(host.component->getRoutingInfo(in, out), kNotImplemented);
    // setActive succeeds even though initialize was never called.
    EXPECT_EQ(host.component->setActive(true), kResultOk);
    // A null context is refused and builds no buses, so the event input count stays 0.
    EXPECT_EQ(host.component->initialize(nullptr), kInvalidArgument);
    EXPECT_EQ(host.component->getBusCount(kEvent, kInput), 0) << "nothing built for a null context";
}

TEST(AudioComponent, TerminateAndInitializeCyclesKeepTheSameBuses)
{
    ProcessorHost host;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        ASSERT_EQ(host.initialize(), kResultOk);
        // A repeated initialize must not add a second set of buses.
        ASSERT_EQ(host.initialize(), kResultOk) << "a second call without terminate";
        expectProductBuses(*host.component);
        ASSERT_EQ(host.component->terminate(), kResultOk);
        // The buses are still reported after terminate, and the next initialize must not duplicate
        // them.
        expectProductBuses(*host.component);
    }
}

TEST(AudioComponent, SetUpAndProcessingBeforeInitializeAreHarmless)
{
    ProcessorHost host;
    auto setup = processSetup(48000.0, 256);
    EXPECT_EQ(host.processor->setupProcessing(setup), kResultOk);
    EXPECT_EQ(host.processor->setProcessing(true), kResultOk);
    Vantle::Test::ProcessDataBuilder block(256);
    // The outputs are filled with 0.25 so that an untouched buffer is visible: with no engine,
    // process leaves it as it is.
    block.fillOutputs(0.25f);
    EXPECT_EQ(host.processor->process(block.data()), kResultOk);
    EXPECT_EQ(block.output(0)[0], 0.25f) << "nothing to render with";
    EXPECT_EQ(host.processor->setProcessing(false), kResultOk);
    Vantle::VstHost::MemoryStream stream;
    // getState refuses with no engine and writes no bytes to the stream.
    EXPECT_EQ(host.component->getState(&stream), kResultFalse) << "no engine yet";
    EXPECT_TRUE(stream.bytes().empty());
    EXPECT_EQ(host.component->getState(nullptr), kInvalidArgument);
    EXPECT_EQ(host.component->setState(nullptr), kInvalidArgument);
}

// Allocation can fail inside these calls; each must answer with a code, and
// a later call must still bring the processor up whole. The failure points
// are the first allocations (buses, module registry), the last ones (state
// document, process buffers) and a spread through the graph build between,
// where module processors allocate in their constructors.
TEST(AudioComponent, AllocationFailuresInHostCallsBecomeResultCodes)
{
    std::size_t initializeAllocations = 0;
    {
        // The first engine in a process also fills process-wide tables.
        ProcessorHost first;
        ASSERT_EQ(first.initialize(), kResultOk);
        ProcessorHost probe;
        Vantle::Test::AllocationCounter counter;
        ASSERT_EQ(probe.initialize(), kResultOk);
        initializeAllocations = counter.count();
    }
    // Above 100, initializeAllocations - 24 cannot wrap around in the unsigned arithmetic below.
    ASSERT_GT(initializeAllocations, 100u);

    std::vector<std::size_t> failurePoints;
    for (std::size_t i = 0; i < 12; ++i)
        failurePoints.push_back(i);
    // Suppose N is 1000. The points are 0 to 11, then 12, 109 and so on up to 885 (ten points,
    // since 982 is past 976), then 976 to 999: 46 in all.
    for (std::size_t i = 12; i < initializeAllocations - 24; i += 97)
        failurePoints.push_back(i);
    for (std::size_t i = initializeAllocations - 24; i < initializeAllocations; ++i)
        failurePoints.push_back(i);

    for (const std::size_t failAt : failurePoints)
    {
        SCOPED_TRACE(failAt);
        ProcessorHost host;
        {
            Vantle::Test::AllocationFailure failure(failAt);
            const tresult result = host.initialize();
            // A point at which no allocation failed would test nothing, so the failure must have
            // actually fired.
            ASSERT_TRUE(failure.failed());
            EXPECT_EQ(result, kOutOfMemory);
        }
        // The same host, after the failed initialize, must come up fully: the right buses and a
        // non-empty state.
        ASSERT_EQ(host.initialize(), kResultOk);
        expectProductBuses(*host.component);
        EXPECT_FALSE(host.state().empty());
    }

    // A state whose every parameter is off its default, so a half-done load
    // would show.
    ProcessorHost source;
    source.start(48000.0);
    source.setParameters({{Vantle::Test::tag(1, 1), 0.8}, {Vantle::Test::tag(0, 6), 0.3}});
    const auto other = source.state();

    ProcessorHost host;
    ASSERT_EQ(host.initialize(), kResultOk);
    const auto saved = host.state();
    // The source state must differ from the host's own, so a partly applied load would change
    // host.state() and show.
    ASSERT_NE(saved, other);
    // failAt rises until setState finishes without reaching the failure point. Every earlier
    // attempt must return kOutOfMemory and leave the saved state untouched.
    for (std::size_t failAt = 0;; ++failAt)
    {
        SCOPED_TRACE(failAt);
        // A fresh stream is made each attempt, so every load reads the whole state from its start.
        Vantle::VstHost::MemoryStream stream(std::vector<char>(other.begin(), other.end()));
        tresult result = kResultOk;
        bool failed = false;
        {
            Vantle::Test::AllocationFailure failure(failAt);
            result = host.component->setState(&stream);
            failed = failure.failed();
        }
        if (!failed)
        {
            EXPECT_EQ(result, kResultOk);
            EXPECT_EQ(host.state(), other);
            break;
        }
        EXPECT_EQ(result, kOutOfMemory);
        // ASSERT stops at the first partial load, since later attempts would start from a changed
        // state.
        ASSERT_EQ(host.state(), saved) << "a failed load changes nothing";
    }
}
