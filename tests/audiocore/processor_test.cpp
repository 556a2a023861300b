/*
 * Checks Processor, the per-component audio node whose tree mirrors the component tree. A
 * component's createProcessor builds one processor per component, and bind hands each one its
 * component and pin declarations. handleEvent, setSampleRate, setProcessing, reset and process
 * each act on a processor and also reach its children in child order. Note events set key,
 * velocity, gate, position and release velocity as well as calling the per-type handler, and a
 * zero-velocity note-on counts as a release. The last tests cover the ProcessContext flag helpers
 * and check that events, parameter changes, look-ups and runs allocate nothing once the tree is
 * bound.
 */
#include "audiocore/processor.h"

#include "audiocore/component.h"
#include "audiocore/process_context.h"
#include "tests/audiocore/test_doubles.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace Tolvek::AudioCore;
using Steinberg::Vst::Event;
using Vantle::Test::makeProbeComponent;
using Vantle::Test::probeAt;
using Vantle::Test::ProbeProcessor;

namespace
{

// Builds a note-on at a sample position. Pitch 64 maps to key 0, and each semitone moves the key
// by 1/64.
ProcessorEvent noteOnEvent(int16_t pitch, float velocity, int64_t position)
{
    ProcessorEvent event;
    event.type = Event::kNoteOnEvent;
    event.noteOn.pitch = pitch;
    event.noteOn.velocity = velocity;
    event.position = position;
    return event;
}

ProcessorEvent noteOffEvent(int16_t pitch, float velocity)
{
    ProcessorEvent event;
    event.type = Event::kNoteOffEvent;
    event.noteOff.pitch = pitch;
    event.noteOff.velocity = velocity;
    return event;
}

// Sets only the type and leaves the payload at its defaults, so a dispatch check rests on the type
// alone.
ProcessorEvent typedEvent(uint16_t type)
{
    ProcessorEvent event;
    event.type = type;
    return event;
}

// root 1 -> (a 2 -> (c 4), b 3): enough to see forwarding reach a grandchild
// and to see sibling order.
struct ProbeTree : ::testing::Test
{
    // Each test gets a fresh tree. Loops that need a clean tree per case call rebuild again, so
    // counters and note state start at zero.
    void SetUp() override { rebuild(); }

    void rebuild()
    {
        rootComponent = makeProbeComponent(1);
        auto a = makeProbeComponent(2);
        a->add(makeProbeComponent(4));
        rootComponent->add(a);
        rootComponent->add(makeProbeComponent(3));
        // createProcessor returns a base pointer; the cast assumes ProbeComponent builds a
        // ProbeProcessor at every level, which the accessors below also rely on.
        processor = std::static_pointer_cast<ProbeProcessor>(rootComponent->createProcessor());
    }

    ProbeProcessor& root() { return *processor; }
    // probeAt picks a child processor by position, so a and b follow the order in which the
    // components were added.
    ProbeProcessor& a() { return probeAt(*processor, 0); }
    ProbeProcessor& b() { return probeAt(*processor, 1); }
    ProbeProcessor& c() { return probeAt(a(), 0); }
    std::array<ProbeProcessor*, 4> all() { return {&root(), &a(), &b(), &c()}; }

    std::shared_ptr<Vantle::Test::ProbeComponent> rootComponent;
    std::shared_ptr<ProbeProcessor> processor;
};

} // namespace

TEST_F(ProbeTree, BindBuildsOneProcessorPerComponentInChildOrder)
{
    EXPECT_EQ(root().getId(), 1);
    // The processor keeps the very component object that built it.
    EXPECT_EQ(root().component, rootComponent);
    ASSERT_EQ(root().size(), 2u);
    EXPECT_EQ(a().getId(), 2);
    EXPECT_EQ(b().getId(), 3);
    ASSERT_EQ(a().size(), 1u);
    EXPECT_EQ(c().getId(), 4);
    EXPECT_EQ(b().size(), 0u);
    // find on the processor tree reaches grandchild c by id, just as find does on the component
    // tree.
    EXPECT_EQ(root().find(4).get(), &c());
    EXPECT_EQ(c().dock.componentId, 4);
}

TEST(Processor, BindGivesTheDockThePinsAndComponentId)
{
    Processor processor;
    auto component = makeProbeComponent(7);
    // One source and two targets, so direction 1 counts one pin and direction 0 counts two.
    processor.bind({component, {{0, 1, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}}});
    EXPECT_EQ(processor.dock.componentId, 7);
    EXPECT_EQ(processor.dock.getPinCount(1), 1);
    EXPECT_EQ(processor.dock.getPinCount(0), 2);
}

TEST(Processor, StartsAtItsDocumentedState)
{
    Processor processor;
    EXPECT_EQ(processor.getId(), 0);
    EXPECT_EQ(processor.key, 0.f);
    EXPECT_EQ(processor.velocity, 0.f);
    EXPECT_EQ(processor.noteOnPosition, 0);
    EXPECT_EQ(processor.releaseVelocity, 0.f);
    EXPECT_EQ(processor.gate, 0);
    EXPECT_FALSE(processor.processing);
    // Both values start at 1, so sampleRate * sampleRateInverse is already 1 before any
    // setSampleRate.
    EXPECT_EQ(processor.sampleRate, 1.f);
    EXPECT_EQ(processor.sampleRateInverse, 1.f);
    EXPECT_EQ(processor.dock.targetPins.size(), 16u);
}

TEST_F(ProbeTree, HandleEventDispatchesByTypeAndForwardsThroughTheHandlers)
{
    struct Case
    {
        const char* name;
        uint16_t type;
        // Points at the ProbeProcessor counter that the case's handler should raise, so one loop
        // covers all six types.
        int ProbeProcessor::*counter;
    };
    const Case cases[] = {
        {"note_on", Event::kNoteOnEvent, &ProbeProcessor::noteOnCalls},
        {"note_off", Event::kNoteOffEvent, &ProbeProcessor::noteOffCalls},
        {"data", Event::kDataEvent, &ProbeProcessor::dataCalls},
        {"poly_pressure", Event::kPolyPressureEvent, &ProbeProcessor::polyPressureCalls},
        {"note_expression", Event::kNoteExpressionValueEvent, &ProbeProcessor::noteExpressionCalls},
        {"glide", kGlideEvent, &ProbeProcessor::glideCalls},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        rebuild();
        ProcessorEvent event = typedEvent(c.type);
        // A non-zero velocity keeps the note-on case a note start rather than the zero-velocity
        // release path.
        event.noteOn.velocity = 0.5f;
        root().handleEvent(event);
        for (ProbeProcessor* p : all())
        {
            // Each processor, grandchild c included, must see the event exactly once.
            EXPECT_EQ(p->*c.counter, 1) << "processor " << p->getId();
            EXPECT_EQ(p->handlerCalls(), 1) << "processor " << p->getId();
        }
    }
}

TEST_F(ProbeTree, EventsOfOtherTypesAreDroppedEverywhere)
{
    // Known types without a handler and unassigned values alike must be dropped, even with a full
    // note payload set.
    for (uint16_t type : {uint16_t(Event::kNoteExpressionTextEvent), uint16_t(Event::kChordEvent),
                          uint16_t(Event::kScaleEvent), uint16_t(Event::kLegacyMIDICCOutEvent),
                          uint16_t(8), uint16_t(999), uint16_t(1001)})
    {
        SCOPED_TRACE(type);
        ProcessorEvent event = typedEvent(type);
        event.noteOn.pitch = 100;
        event.noteOn.velocity = 1.f;
        event.value = 0.75f;
        event.position = 1234;
        root().handleEvent(event);
        for (ProbeProcessor* p : all())
        {
            EXPECT_EQ(p->handlerCalls(), 0);
            EXPECT_EQ(p->gate, 0);
            EXPECT_EQ(p->key, 0.f);
            EXPECT_EQ(p->noteOnPosition, 0);
            // -99 is the glideTarget each probe holds until a glide reaches it.
            EXPECT_EQ(p->glideTarget, -99.f);
        }
    }
}

TEST_F(ProbeTree, NoteOnSetsTheNoteStateOfTheWholeSubtree)
{
    ProcessorEvent on = noteOnEvent(72, 0.8f, 4096);
    root().handleEvent(on);
    for (ProbeProcessor* p : all())
    {
        // Key is (pitch - 64) / 64, so pitch 72 gives (72 - 64) / 64 = 0.125 on every processor.
        EXPECT_EQ(p->key, 0.125f);
        EXPECT_EQ(p->velocity, 0.8f);
        EXPECT_EQ(p->noteOnPosition, 4096);
        EXPECT_EQ(p->gate, 1);
    }

    ProcessorEvent off = noteOffEvent(72, 0.3f);
    root().handleEvent(off);
    for (ProbeProcessor* p : all())
    {
        EXPECT_EQ(p->gate, 0);
        EXPECT_EQ(p->releaseVelocity, 0.3f);
        // A note-off clears the gate and records the release velocity but keeps key, velocity and
        // position.
        EXPECT_EQ(p->key, 0.125f) << "the note keeps its key after release";
    }
}

TEST_F(ProbeTree, NoteOnWithVelocityZeroIsANoteOff)
{
    ProcessorEvent on = noteOnEvent(60, 0.9f, 100);
    root().handleEvent(on);
    for (ProbeProcessor* p : all())
        p->releaseVelocity = 0.7f;

    ProcessorEvent silentOn = noteOnEvent(67, 0.f, 200);
    root().handleEvent(silentOn);
    for (ProbeProcessor* p : all())
    {
        // The note-on handler still runs on every processor, but the note is released: gate 0 and
        // release velocity 0. Key, velocity and position keep the pitch-60 note's -0.0625, 0.9 and
        // 100, not pitch 67's.
        EXPECT_EQ(p->noteOnCalls, 2) << "every child sees the same note-on";
        EXPECT_EQ(p->noteOffCalls, 0);
        EXPECT_EQ(p->gate, 0);
        EXPECT_EQ(p->releaseVelocity, 0.f);
        EXPECT_EQ(p->key, -0.0625f);
        EXPECT_EQ(p->velocity, 0.9f);
        EXPECT_EQ(p->noteOnPosition, 100);
    }
}

TEST_F(ProbeTree, NoteOnWithNanVelocityStartsTheNote)
{
    // NaN is not taken as a zero velocity, so this note starts.
    ProcessorEvent on = noteOnEvent(64, std::numeric_limits<float>::quiet_NaN(), 5);
    root().handleEvent(on);
    for (ProbeProcessor* p : all())
    {
        EXPECT_EQ(p->gate, 1);
        EXPECT_EQ(p->noteOnPosition, 5);
    }
}

TEST(Processor, KeyOfPitch)
{
    struct Case
    {
        const char* name;
        int16_t pitch;
        float key;
    };
    // (0 - 64) / 64 = -1 and (127 - 64) / 64 = 0.984375. No clamp applies to negative pitch: (-64
    // - 64) / 64 = -2.
    const Case cases[] = {{"centre", 64, 0.f},
                          {"lowest", 0, -1.f},
                          {"highest", 127, 0.984375f},
                          {"octave_up", 76, 0.1875f},
                          {"negative_pitch", -64, -2.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Processor viaEvent;
        ProcessorEvent on = noteOnEvent(c.pitch, 1.f, 0);
        viaEvent.handleEvent(on);
        EXPECT_EQ(viaEvent.key, c.key);

        Processor viaPitch;
        // The direct noteOn returns true and applies the same key mapping as the event path, plus
        // the given velocity and an open gate.
        EXPECT_TRUE(viaPitch.noteOn(c.pitch, 0.5f));
        EXPECT_EQ(viaPitch.key, c.key);
        EXPECT_EQ(viaPitch.velocity, 0.5f);
        EXPECT_EQ(viaPitch.gate, 1);
    }
}

TEST_F(ProbeTree, GlideEventReachesGlideToOfEveryProcessorInTheSubtree)
{
    ProcessorEvent glide = typedEvent(kGlideEvent);
    glide.value = 0.5f;
    // Sent to a, the glide reaches a and its child c only; forwarding goes down the tree, never to
    // a parent or a sibling.
    a().handleEvent(glide);
    EXPECT_EQ(a().glideTarget, 0.5f);
    EXPECT_EQ(c().glideTarget, 0.5f);
    EXPECT_EQ(root().glideTarget, -99.f) << "only the subtree it was given to";
    EXPECT_EQ(b().glideTarget, -99.f);
}

namespace
{

// Runs its subtree at twice the rate it is given, as an oversampling
// module does.
struct DoublingProcessor : ProbeProcessor
{
    // Passing the doubled rate to the base setter makes the base store 2 * rate here and forward
    // it to this processor's children, as the check on its child shows.
    void setSampleRate(float rate) override { Processor::setSampleRate(2.f * rate); }
};

} // namespace

TEST_F(ProbeTree, SetSampleRateReachesEveryDescendant)
{
    // Every processor stores the rate and its inverse, 1/48000.
    root().setSampleRate(48000.f);
    for (ProbeProcessor* p : all())
    {
        EXPECT_EQ(p->sampleRate, 48000.f);
        EXPECT_EQ(p->sampleRateInverse, 1.f / 48000.f);
    }

    auto oversampler = std::make_shared<DoublingProcessor>();
    oversampler->add(std::make_shared<ProbeProcessor>());
    root().add(oversampler);
    root().setSampleRate(44100.f);
    EXPECT_EQ(a().sampleRate, 44100.f);
    // 44100 doubles to 88200 at the oversampler and its child, while sibling a keeps 44100.
    EXPECT_EQ(oversampler->sampleRate, 88200.f);
    EXPECT_EQ(probeAt(*oversampler, 0).sampleRate, 88200.f);
    EXPECT_EQ(probeAt(*oversampler, 0).sampleRateInverse, 1.f / 88200.f);
}

TEST_F(ProbeTree, SetProcessingAndResetReachEveryDescendant)
{
    root().setProcessing(true);
    for (ProbeProcessor* p : all())
        EXPECT_TRUE(p->processing);
    root().setProcessing(false);
    for (ProbeProcessor* p : all())
        EXPECT_FALSE(p->processing);

    // Counts resets and still calls the base reset, so forwarding below this leaf is kept.
    struct ResetCounter : ProbeProcessor
    {
        void reset() noexcept override
        {
            ++resets;
            Processor::reset();
        }
        int resets = 0;
    };
    auto leaf = std::make_shared<ResetCounter>();
    // The leaf sits three levels below the root, under grandchild c, so one reset call on the root
    // must reach that depth.
    c().add(leaf);
    root().reset();
    EXPECT_EQ(leaf->resets, 1);
}

TEST_F(ProbeTree, ProcessRunsChildrenDepthFirstInChildOrder)
{
    Vantle::Test::RunLog log;
    // All four processors write their ids to one shared log in the order they run.
    for (ProbeProcessor* p : all())
        p->log = &log;
    EngineProcessData data;
    EXPECT_TRUE(root().process(data));
    ASSERT_EQ(log.count, 4u);
    // Pre-order: each processor runs before its children, and a's subtree (2, then 4) finishes
    // before sibling 3.
    EXPECT_EQ((std::array{log.ids[0], log.ids[1], log.ids[2], log.ids[3]}),
              (std::array<int32_t, 4>{1, 2, 4, 3}));
}

TEST(Processor, ProcessWithoutChildrenLeavesTheOutputAlone)
{
    std::array<float, 8> left{}, right{};
    left.fill(0.25f);
    right.fill(-0.5f);
    float* channels[] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus;
    bus.numChannels = 2;
    // silenceFlags bit 1 marks channel 1 as silent. A processor without children must leave both
    // the samples and the flags as given.
    bus.silenceFlags = 2;
    bus.channelBuffers32 = channels;
    EngineProcessData data;
    data.numSamples = 8;
    data.numOutputs = 1;
    data.outputs = &bus;

    Processor processor;
    // process returns true even with nothing to run.
    EXPECT_TRUE(processor.process(data));
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(left[i], 0.25f);
        EXPECT_EQ(right[i], -0.5f);
    }
    EXPECT_EQ(bus.silenceFlags, 2u);
}

TEST_F(ProbeTree, AcceptVisitsOnlyThisProcessor)
{
    struct Visitor : IProcessorVisitor
    {
        void visit(Processor& processor) noexcept override { visited.push_back(processor.getId()); }
        std::vector<int32_t> visited;
    } visitor;

    // A null visitor is refused with false.
    EXPECT_FALSE(root().accept(nullptr));
    EXPECT_TRUE(a().accept(&visitor));
    // Only a's id is recorded, so accept does not pass the visitor on to child c.
    EXPECT_EQ(visitor.visited, std::vector<int32_t>{2});
}

TEST(ProcessContext, TimeValidityFlags)
{
    using Steinberg::Vst::ProcessContext;
    struct Case
    {
        const char* name;
        Steinberg::uint32 state;
        bool musicValid, tempoValid;
    };
    const Case cases[] = {
        {"none", 0, false, false},
        {"music_only", ProcessContext::kProjectTimeMusicValid, true, false},
        {"tempo_only", ProcessContext::kTempoValid, false, true},
        {"both_with_playing",
         ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid |
             ProcessContext::kTempoValid,
         true, true},
        {"neighbour_bits",
         ProcessContext::kBarPositionValid | ProcessContext::kCycleValid |
             ProcessContext::kTimeSigValid,
         false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProcessContext context{};
        context.state = c.state;
        // Each helper reads only its own bit: kPlaying does not affect either one, and the bar,
        // cycle and time-signature bits set neither.
        EXPECT_EQ(isProjectTimeMusicValid(context), c.musicValid);
        EXPECT_EQ(isTempoValid(context), c.tempoValid);
    }
}

// The audio-thread paths of this layer: runs, every event type, parameter
// changes and module look-up, on a bound tree.
TEST_F(ProbeTree, RunsAndEventsAllocateNothing)
{
    Vantle::Test::LinearConverter linear(0.f, 100.f);
    ParameterSetups setups;
    // Gives module 3, whose processor is b, one 0-to-100 parameter starting at 0.5. It is built
    // before the counter, so its allocations are not counted.
    setups[0] = {0.5f, std::make_shared<ParameterConverter<Tolvek::Parameter::IConverter>>(&linear),
                 true};
    rootComponent->find(3)->setParameters(setups);

    std::array<float, 32> left{}, right{};
    float* channels[] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers bus;
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;
    EngineProcessData data;
    data.numSamples = 32;
    data.numOutputs = 1;
    data.outputs = &bus;

    // The events cover every handled type, a zero-velocity note-on and one dropped type, all built
    // before counting starts.
    std::array<ProcessorEvent, 8> events = {noteOnEvent(60, 1.f, 0),
                                            noteOnEvent(62, 0.f, 1),
                                            typedEvent(Event::kDataEvent),
                                            typedEvent(Event::kPolyPressureEvent),
                                            typedEvent(Event::kNoteExpressionValueEvent),
                                            typedEvent(kGlideEvent),
                                            typedEvent(Event::kChordEvent),
                                            noteOffEvent(60, 0.5f)};

    // Counting starts here, so only allocations inside the loop below are counted.
    Vantle::Test::AllocationCounter counter;
    for (int run = 0; run < 4; ++run)
    {
        for (ProcessorEvent& event : events)
            root().handleEvent(event);
        // The direct calls are checked too, not only the event path.
        root().noteOn(int16_t(70), 0.5f);
        root().noteOff(0.2f);
        // The last run writes 0.25 * 3 = 0.75, which the 0-to-100 converter reads back as 75.
        if (auto module = rootComponent->find(3)) module->setParameter(0, 0.25f * float(run));
        // A miss on an id that no component carries must not allocate either.
        rootComponent->find(99);
        root().process(data);
        // Advances the position by one block, so each run is the next block of a continuous
        // stream.
        data.position += data.numSamples;
    }
    EXPECT_EQ(counter.count(), 0u);
    // b's process runs once per run, four times in all.
    EXPECT_EQ(b().processCalls, 4);
    EXPECT_FLOAT_EQ(rootComponent->find(3)->plainValue(0), 75.f);
}
