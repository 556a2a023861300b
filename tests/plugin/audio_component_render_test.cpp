// Playing the processor as a host does: pitch, note timing across host block
// sizes, silence flags, blocks a host should not send, refused set-ups,
// lifecycle cycles, the caller's floating-point state and allocation-free
// processing.

#include "tests/plugin/processor_host.h"

#include "tests/support/allocation_counter.h"
#include "tests/support/signal_probes.h"
#include "tests/support/vst/process_data_builder.h"
#include "tools/vsthost/host_event_list.h"
#include "tools/vsthost/host_parameter_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
// Defined only where the SSE control register can be read and set, so the floating-point state
// test is compiled only on those builds.
#define VANTLE_TEST_HAS_MXCSR 1
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;
using Vantle::Test::kE4Hz;
using Vantle::Test::playedPitch;
using Vantle::Test::ProcessorHost;
using Vantle::Test::processSetup;
using Vantle::Test::tag;
using Vantle::VstHost::noteOffEvent;
using Vantle::VstHost::noteOnEvent;

namespace
{

// Silence flags with bits 0 and 1 set mean both channels of a stereo bus are silent.
constexpr uint64 kStereoSilent = 3;

// A host output bus the test lays out by hand.
struct HostBus
{
    // Every sample starts at 0.25, so a test can tell whether the processor wrote to the bus.
    // pointers is filled after samples is fully built, so no later reallocation moves the data it
    // points at.
    explicit HostBus(int32 channels, int32 frames)
        : samples(static_cast<std::size_t>(channels),
                  std::vector<float>(static_cast<std::size_t>(frames), 0.25f))
    {
        for (auto& channel : samples)
            pointers.push_back(channel.data());
        buffers.numChannels = channels;
        buffers.silenceFlags = 0;
        buffers.channelBuffers32 = pointers.data();
    }

    // The comparison is exact because tests look either for the untouched 0.25 or for a cleared 0.
    bool allEqual(std::size_t channel, float value) const
    {
        return std::all_of(samples[channel].begin(), samples[channel].end(),
                           [value](float x) { return x == value; });
    }

    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
    AudioBusBuffers buffers{};
};

// Builds a realtime 32-bit block with outputs only. Value-initialization leaves the inputs,
// events, parameter changes and context null or zero.
ProcessData blockOf(int32 frames, AudioBusBuffers* outputs, int32 numOutputs)
{
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numOutputs = numOutputs;
    data.outputs = outputs;
    return data;
}

} // namespace

// Each rate gets a fresh host, and key 64 must sound within 0.1 Hz of kE4Hz.
TEST(AudioComponentRender, KeySixtyFourPlaysE4AtBothHostRates)
{
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE(rate);
        ProcessorHost host;
        host.start(rate);
        EXPECT_NEAR(playedPitch(host, rate), kE4Hz, 0.1);
    }
}

TEST(AudioComponentRender, ANoteStartsOnTheSameSampleWhateverTheHostBlockSize)
{
    constexpr int32 kNoteAt = 4133; // on no sub-block or host block boundary
    constexpr int32 kTotal = 8192 + 4096;
    // Block sizes run from a single sample up to the 8192 that start prepares, with 31, 32 and 33
    // side by side.
    constexpr int32 kBlockSizes[] = {1, 31, 32, 33, 512, 8192};

    int32 firstOnset = -1;
    for (const int32 blockSize : kBlockSizes)
    {
        SCOPED_TRACE(blockSize);
        ProcessorHost host;
        host.start(48000.0, 8192);
        std::vector<float> right;
        // The note-on sits at absolute sample 4133. The render is split into blocks of blockSize,
        // and the right channel comes back through the pointer.
        const auto left = host.render(kTotal, blockSize, {{kNoteAt, noteOnEvent(0, 64)}}, &right);

        // Nothing may sound on either channel before the note.
        for (int32 i = 0; i < kNoteAt; ++i)
            ASSERT_TRUE(left[size_t(i)] == 0.f && right[size_t(i)] == 0.f) << "sample " << i;
        const auto sounding =
            std::find_if(left.begin(), left.end(), [](float x) { return x != 0.f; });
        ASSERT_NE(sounding, left.end());
        const auto onset = static_cast<int32>(sounding - left.begin());
        // The engine hears the amplifier's envelope one run late; two
        // one-sample runs keep that to two samples.
        EXPECT_LE(onset - kNoteAt, VstImpl::AudioComponent::kShortRunsAfterNoteOn);
        // The first block size sets the reference onset, and every other size must land on the
        // same sample.
        if (firstOnset < 0) firstOnset = onset;
        EXPECT_EQ(onset, firstOnset);
        // 480 samples at 48 kHz cover the 10 ms after the note.
        const std::span<const float> attack(left.data() + kNoteAt, 480);
        EXPECT_GT(Vantle::Test::rmsDb(attack), -30.0) << "sounding within 10 ms";
    }
}

TEST(AudioComponentRender, SilenceFlagsTellTheHostWhenTheEngineIsIdle)
{
    ProcessorHost host;
    host.start(48000.0, 512);
    Vantle::Test::ProcessDataBuilder block(512);
    Vantle::VstHost::HostEventList events;
    block.withEvents(&events);
    // Sets the host's flags, processes one block, then clears the events so each is sent only
    // once. It returns the flags the processor left.
    auto run = [&](uint64 flagsBefore)
    {
        block.data().outputs[0].silenceFlags = flagsBefore;
        host.processor->process(block.data());
        events.clear();
        return block.data().outputs[0].silenceFlags;
    };

    EXPECT_EQ(run(0), kStereoSilent) << "no note yet";
    EXPECT_EQ(run(0xF0F0), kStereoSilent) << "the host's own bits never come back";

    events.add(noteOnEvent(300, 64));
    // A note at sample 300 clears the flags even though the first 300 samples of the block are
    // quiet.
    EXPECT_EQ(run(kStereoSilent), 0u) << "a note starting late in the block";
    EXPECT_EQ(run(kStereoSilent), 0u);

    events.add(noteOffEvent(0, 64));
    // The block that carries the note-off is not checked.
    run(0);
    // The release and the delay's echoes die away; once flagged, the block
    // really is silent.
    int blocks = 0;
    // Allows up to 2000 blocks of 512 samples, about 21 seconds at 48 kHz, for the engine to fall
    // idle.
    while (run(0) != kStereoSilent && blocks < 2000)
        ++blocks;
    ASSERT_LT(blocks, 2000) << "the engine goes idle after the note";
    EXPECT_TRUE(std::all_of(block.output(0).begin(), block.output(0).end(),
                            [](float x) { return x == 0.f; }));
    EXPECT_TRUE(std::all_of(block.output(1).begin(), block.output(1).end(),
                            [](float x) { return x == 0.f; }));
}

TEST(AudioComponentRender, RefusedSetUpsLeaveTheHostsBuffersAlone)
{
    struct Case
    {
        const char* name;
        double rate;
        int32 sampleSize;
    };
    // Each case is refused: a 64-bit sample size, and rates of 22050 and 192000.
    constexpr Case kRefused[] = {
        {"sample64", 48000.0, kSample64},
        {"22050", 22050.0, kSample32},
        {"192000", 192000.0, kSample32},
    };

    ProcessorHost host;
    host.start(48000.0, 256);
    // A sounding note means a refused set-up that still let the processor write would show up in
    // the output.
    host.render(256, 256, {{0, noteOnEvent(0, 64)}});
    for (const auto& c : kRefused)
    {
        SCOPED_TRACE(c.name);
        auto setup = processSetup(c.rate, 256, c.sampleSize);
        ASSERT_EQ(host.processor->setupProcessing(setup), kResultFalse);

        HostBus out(2, 256);
        // 0x55 is a pattern the processor must hand back unchanged.
        out.buffers.silenceFlags = 0x55;
        auto data = blockOf(256, &out.buffers, 1);
        EXPECT_EQ(host.processor->process(data), kResultOk);
        EXPECT_TRUE(out.allEqual(0, 0.25f) && out.allEqual(1, 0.25f));
        EXPECT_EQ(out.buffers.silenceFlags, 0x55u);

        // Accepting 48000 again gives every case the same working processor before the next
        // refusal.
        ASSERT_EQ(host.setup(48000.0, 256), kResultOk);
        // An accepted set-up starts the engine afresh: the held note is gone, a new one plays.
        host.render(256, 256, {{0, noteOnEvent(0, 64)}});
        // data still points at out, so this block overwrites the 0.25 fill with the new note.
        EXPECT_EQ(host.processor->process(data), kResultOk);
        const std::span<const float> left(out.samples[0]);
        EXPECT_GT(Vantle::Test::rmsDb(left), -30.0) << "playing again once a set-up is accepted";
    }
}

TEST(AudioComponentRender, BlocksBeyondWhatSetUpPreparedAreBounded)
{
    ProcessorHost host;
    host.start(48000.0, 512);
    host.render(512, 512, {{0, noteOnEvent(0, 64)}});

    // Outputs with a hole: a null channel array and null channel pointers.
    HostBus holes(2, 512);
    // holes keeps its bus record but has no channel array.
    holes.buffers.channelBuffers32 = nullptr;
    std::array<float*, 2> nullChannels{};
    HostBus nullPointers(2, 512);
    nullPointers.buffers.channelBuffers32 = nullChannels.data();

    struct Case
    {
        const char* name;
        ProcessData data;
    };
    const Case cases[] = {
        {"null_outputs", blockOf(512, nullptr, 1)},
        {"null_channel_array", blockOf(512, &holes.buffers, 1)},
        {"null_channel_pointers", blockOf(512, &nullPointers.buffers, 1)},
        {"negative_sample_count", blockOf(-7, &holes.buffers, 1)},
    };
    // Each malformed block must still return kResultOk.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProcessData data = c.data;
        EXPECT_EQ(host.processor->process(data), kResultOk);
    }

    // Eight channels where two were announced: the first two carry the
    // synthesizer, the rest are cleared.
    HostBus wide(8, 512);
    // All eight channels start at 0.25. Channel 1 must carry sound, and channels 2 to 7 must end
    // at 0.
    auto data = blockOf(512, &wide.buffers, 1);
    EXPECT_EQ(host.processor->process(data), kResultOk);
    EXPECT_GT(Vantle::Test::rmsDb(std::span<const float>(wide.samples[1])), -30.0);
    for (std::size_t c = 2; c < 8; ++c)
        EXPECT_TRUE(wide.allEqual(c, 0.f)) << "channel " << c;

    // Three output buses where one was announced, and an input the
    // synthesizer does not have.
    std::array<HostBus, 3> buses{HostBus(2, 512), HostBus(2, 512), HostBus(2, 512)};
    // records holds copies of each bus's AudioBusBuffers. Their channel pointers still lead into
    // the samples of buses, so results are read back from buses.
    std::array<AudioBusBuffers, 3> records{buses[0].buffers, buses[1].buffers, buses[2].buffers};
    HostBus input(2, 512);
    data = blockOf(512, records.data(), 3);
    data.numInputs = 1;
    data.inputs = &input.buffers;
    EXPECT_EQ(host.processor->process(data), kResultOk);
    EXPECT_GT(Vantle::Test::rmsDb(std::span<const float>(buses[0].samples[0])), -30.0);
    // The buses past the first are cleared, as checked on channel 0 of the second bus and channel
    // 1 of the third.
    EXPECT_TRUE(buses[1].allEqual(0, 0.f) && buses[2].allEqual(1, 0.f));
    EXPECT_TRUE(input.allEqual(0, 0.25f)) << "inputs are only read";
}

TEST(AudioComponentRender, AZeroSampleBlockTouchesNoBuffer)
{
    ProcessorHost host;
    host.start(48000.0, 256);
    host.render(256, 256, {{0, noteOnEvent(0, 64)}});
    HostBus out(2, 256);
    out.buffers.silenceFlags = 0x55;
    // A zero-length block must leave the 0.25 fill and the 0x55 flags intact and still report
    // success.
    auto data = blockOf(0, &out.buffers, 1);
    EXPECT_EQ(host.processor->process(data), kResultOk);
    EXPECT_TRUE(out.allEqual(0, 0.25f) && out.allEqual(1, 0.25f));
    EXPECT_EQ(out.buffers.silenceFlags, 0x55u);
}

TEST(AudioComponentRender, KeepsPlayingAcrossTerminateAndInitializeCycles)
{
    ProcessorHost host;
    host.start(48000.0);
    // Sets one parameter so that the state compared after each cycle carries a value the test
    // chose.
    host.setParameters({{tag(0, 6), 0.4}});
    const std::string state = host.state();
    EXPECT_NEAR(playedPitch(host, 48000.0), kE4Hz, 0.1);

    for (const double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE(rate);
        // Processing is stopped, then the component is deactivated and terminated, in that order.
        // start then brings it back at the new rate.
        ASSERT_EQ(host.processor->setProcessing(false), kResultOk);
        ASSERT_EQ(host.component->setActive(false), kResultOk);
        ASSERT_EQ(host.component->terminate(), kResultOk);
        host.start(rate);
        EXPECT_EQ(host.component->getBusCount(kEvent, kInput), 1);
        EXPECT_EQ(host.component->getBusCount(kAudio, kOutput), 1);
        // The state saved before the first cycle must come back byte for byte.
        EXPECT_EQ(host.state(), state) << "the patch survives the cycle";
        EXPECT_NEAR(playedPitch(host, rate), kE4Hz, 0.1);
    }
}

TEST(AudioComponentRender, AfterACycleEventsForABusTheProcessorLacksAreStillDropped)
{
    ProcessorHost host;
    host.start(48000.0, 512);
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        // These cycles skip setActive(false), so terminate is reached while the component is still
        // active.
        ASSERT_EQ(host.processor->setProcessing(false), kResultOk);
        ASSERT_EQ(host.component->terminate(), kResultOk);
        host.start(48000.0, 512);
    }
    Event secondBus = noteOnEvent(0, 64);
    // busIndex 1 names an event bus the processor does not have, since it reports only one event
    // input bus.
    secondBus.busIndex = 1;
    const auto ignored = host.render(4096, 512, {{0, secondBus}});
    EXPECT_TRUE(std::all_of(ignored.begin(), ignored.end(), [](float x) { return x == 0.f; }));
    const auto played = host.render(4096, 512, {{0, noteOnEvent(0, 64)}});
    // The second half of the render, from sample 2048 on, must be sounding.
    EXPECT_GT(Vantle::Test::rmsDb(std::span<const float>(played).subspan(2048)), -30.0);
}

TEST(AudioComponentRender, ASetUpGivenBeforeInitializeReachesTheEngine)
{
    ProcessorHost host;
    auto setup = processSetup(44100.0);
    // The set-up and processing calls come before initialize here. The engine must still play at
    // 44100, the rate given before it existed.
    ASSERT_EQ(host.processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(host.processor->setProcessing(true), kResultOk);
    ASSERT_EQ(host.initialize(), kResultOk);
    ASSERT_EQ(host.component->setActive(true), kResultOk);
    EXPECT_NEAR(playedPitch(host, 44100.0), kE4Hz, 0.1);
}

// Tables for a new rate are built inside the set-up call; running out of
// memory there must refuse the set-up, not end the host. (The delay copes with
// a ring it cannot grow on its own, so some failures still give kResultOk.)
TEST(AudioComponentRender, ASetUpThatRunsOutOfMemoryIsRefused)
{
    ProcessorHost host;
    host.start(44100.0, 256);
    int refusals = 0;
    // failAt chooses which allocation fails. The loop raises it until a set-up finishes with no
    // failure injected, with a cap of 5000 tries.
    for (std::size_t failAt = 0;; ++failAt)
    {
        SCOPED_TRACE(failAt);
        ASSERT_LT(failAt, 5000u);
        // Returning to 44100 each time makes the 96000 set-up a change of rate again, so each try
        // rebuilds the tables.
        ASSERT_EQ(host.setup(44100.0, 256), kResultOk);
        tresult result = kResultOk;
        bool failed = false;
        {
            Vantle::Test::AllocationFailure failure(failAt);
            result = host.setup(96000.0, 256);
            failed = failure.failed();
        }
        // When no allocation failed, failAt is past the last allocation the set-up makes, and that
        // set-up is the final one.
        if (!failed) break;
        if (result != kOutOfMemory)
        {
            EXPECT_EQ(result, kResultOk);
            continue;
        }
        ++refusals;
        HostBus out(2, 256);
        auto data = blockOf(256, &out.buffers, 1);
        host.processor->process(data);
        // After a refusal, the block must leave the 0.25 fill in place.
        EXPECT_TRUE(out.allEqual(0, 0.25f)) << "not processing after a refused set-up";
    }
    EXPECT_GT(refusals, 0);
    // The last set-up ran with no failure injected, so the engine must now play at 96000.
    EXPECT_NEAR(playedPitch(host, 96000.0), kE4Hz, 0.1);
}

#if defined(VANTLE_TEST_HAS_MXCSR)
TEST(AudioComponentRender, TheCallersFloatingPointStateComesBack)
{
    ProcessorHost host;
    host.start(48000.0, 256);
    const unsigned int original = _mm_getcsr();
    // In MXCSR, 0x8000 is flush-to-zero and 0x0040 is denormals-are-zero. The six low bits are the
    // sticky exception flags.
    constexpr unsigned int kFlushBits = 0x8040;
    constexpr unsigned int kStickyFlags = 0x3F;
    struct Case
    {
        const char* name;
        unsigned int csr;
    };
    // Sticky flags start clear in every case, so any flag raised while rendering shows up as a
    // difference. The value 0x6000 sets rounding toward zero.
    const Case cases[] = {
        {"flush_off_flags_clear", (original & ~kFlushBits) & ~kStickyFlags},
        {"flush_on", (original | kFlushBits) & ~kStickyFlags},
        {"round_toward_zero", (original & ~kStickyFlags) | 0x6000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        _mm_setcsr(c.csr);
        host.render(256, 256, {{5, noteOnEvent(5, 60)}});
        const unsigned int after = _mm_getcsr();
        // The original state is restored before the check, so a failed expectation cannot leave
        // later tests in another mode.
        _mm_setcsr(original);
        EXPECT_EQ(after, c.csr);
    }
}
#endif

TEST(AudioComponentRender, ProcessingAllocatesNothingWithNotesSounding)
{
    ProcessorHost host;
    host.start(48000.0, 256);
    // A second of rendering with two notes brings the engine to a sounding state before counting
    // starts.
    host.render(48000, 256, {{0, noteOnEvent(0, 48)}, {100, noteOnEvent(100, 64)}});

    // Every host object made before counting starts.
    Vantle::Test::ProcessDataBuilder block(256);
    Vantle::VstHost::HostEventList events;
    Vantle::VstHost::HostParameterChanges changes;
    for (int16 pitch = 50; pitch < 58; ++pitch)
        events.add(noteOnEvent(pitch * 3, pitch));
    events.add(noteOffEvent(200, 48));
    changes.addPoint(tag(0, 6), 40, 0.3);
    changes.addPoint(tag(1, 1), 0, 0.6);
    changes.addPoint(tag(0, 99), 0, 0.6);
    block.withEvents(&events).withParameterChanges(&changes);
    // quiet carries no events or changes. Fifty such blocks run the sounding voices on while
    // allocations are counted.
    Vantle::Test::ProcessDataBuilder quiet(256);

    Vantle::Test::AllocationCounter counter;
    host.processor->process(block.data());
    for (int i = 0; i < 50; ++i)
        host.processor->process(quiet.data());
    EXPECT_EQ(counter.count(), 0u);
}

namespace
{

// A note through the trance gate (StepSeq Active) and the tempo-synced delay (StereoDelay
// Sync), both of which follow the host's tempo and position, in blocks of a playing host
// whose context the test completes. The left channel.
std::vector<float> renderInContext(double tempo, void (*complete)(ProcessContext&))
{
    constexpr double kRate = 48000.0;
    constexpr int32 kBlock = 256;
    ProcessorHost host;
    host.start(kRate);
    Vantle::Test::ProcessDataBuilder block(kBlock);
    Vantle::VstHost::HostEventList events;
    Vantle::VstHost::HostParameterChanges changes;
    // withContext fills a playing context at the given tempo. complete then alters it before the
    // first block.
    block.withEvents(&events).withParameterChanges(&changes).withContext(kRate, tempo, 1.25);
    complete(block.context());
    std::vector<float> left;
    for (int i = 0; i < 48; ++i)
    {
        events.clear();
        changes.clear();
        // All the set-up arrives in the first of 48 blocks, which make 12288 samples in all.
        if (i == 0)
        {
            // Oscillators that restart at the note make renders comparable.
            changes.addPoint(tag(4, 1), 0, 1.0);
            changes.addPoint(tag(4, 2), 0, 1.0);
            changes.addPoint(tag(72, 44), 0, 1.0);
            changes.addPoint(tag(7, 37), 0, 1.0);
            events.add(noteOnEvent(0, 64, 1.f, 0, 1));
        }
        block.setNumSamples(kBlock);
        EXPECT_EQ(host.processor->process(block.data()), kResultOk);
        const auto out = block.output(0);
        left.insert(left.end(), out.begin(), out.end());
        // advanceTransport moves the context on by one block, so the gate and the delay see the
        // song position run.
        block.advanceTransport();
    }
    return left;
}

} // namespace

// The processor asks hosts for the tempo and the musical position only
// (IProcessContextRequirements); whatever else a host fills in, or leaves
// out, must not change the sound, while the two it asks for do.
TEST(AudioComponentRender, TheEngineHearsOnlyTheContextFieldsItAsksFor)
{
    const auto asked = renderInContext(133.0, [](ProcessContext&) {});
    const auto everything =
        renderInContext(133.0,
                        [](ProcessContext& c)
                        {
                            c.state |=
                                ProcessContext::kSystemTimeValid | ProcessContext::kContTimeValid |
                                ProcessContext::kBarPositionValid | ProcessContext::kCycleValid |
                                ProcessContext::kTimeSigValid | ProcessContext::kChordValid |
                                ProcessContext::kSmpteValid | ProcessContext::kClockValid |
                                ProcessContext::kCycleActive | ProcessContext::kRecording;
                            c.systemTime = 123456789;
                            c.continousTimeSamples = 99991;
                            c.barPositionMusic = 0.75;
                            c.cycleStartMusic = 0.5;
                            c.cycleEndMusic = 1.75;
                            c.timeSigNumerator = 7;
                            c.timeSigDenominator = 8;
                            c.chord.keyNote = 3;
                            c.smpteOffsetSubframes = 40;
                            c.frameRate.framesPerSecond = 30;
                            c.samplesToNextClock = 17;
                        });
    const auto stopped = renderInContext(133.0,
                                         [](ProcessContext& c)
                                         {
                                             c.state &= ~ProcessContext::kPlaying;
                                             c.projectTimeSamples = 5000;
                                         });
    const auto otherTempo = renderInContext(90.0, [](ProcessContext&) {});
    ASSERT_GT(Vantle::Test::rmsDb(asked), -40.0);
    // Samples must be exactly equal: filling in the unrequested fields must change nothing.
    EXPECT_TRUE(asked == everything);
    // Clearing kPlaying and setting projectTimeSamples must not change the sound either.
    EXPECT_TRUE(asked == stopped);
    EXPECT_FALSE(asked == otherTempo) << "the patch follows the tempo";
}
