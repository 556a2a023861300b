/*
 * Tests BusBuffer, which owns per-channel float memory and exposes it through an AudioBusBuffers
 * record. The tests cover sizes and zeroed, aligned channels for several shapes, and exceptions on
 * bad counts or failing allocations with nothing leaked. They also check that rewind restores the
 * record after engine-style edits and that moves carry the memory over and leave the source empty.
 * Allocation failures are injected with the test support counters.
 */
#include "audiocore/bus_buffer.h"

#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>

using namespace Tolvek::AudioCore;
using Steinberg::Vst::AudioBusBuffers;

TEST(BusBuffer, GivesAlignedZeroedChannelsThroughItsRecord)
{
    struct Case
    {
        const char* name;
        int32_t channels, samples;
    };
    // Covers the shapes used in practice plus odd, zero-sample and zero-channel buffers.
    const Case cases[] = {{"voice_bus", 4, 64},
                          {"host_run", 4, 32},
                          {"odd_length", 3, 7},
                          {"no_samples", 2, 0},
                          {"no_channels", 0, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BusBuffer buffer(c.channels, c.samples);
        const AudioBusBuffers& bus = buffer.bus();
        EXPECT_EQ(bus.numChannels, c.channels);
        EXPECT_EQ(buffer.channelCount(), c.channels);
        EXPECT_EQ(buffer.sampleCount(), c.samples);
        EXPECT_EQ(bus.silenceFlags, 0u);
        // A buffer without channels must have no channel array at all.
        EXPECT_EQ(bus.channelBuffers32 == nullptr, c.channels == 0);
        for (int32_t ch = 0; ch < c.channels; ++ch)
        {
            float* channel = bus.channelBuffers32[ch];
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(channel, buffer.channel(ch));
            // Each channel must start on a kChannelAlignment boundary.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(channel) % kChannelAlignment, 0u);
            for (int32_t i = 0; i < c.samples; ++i)
                EXPECT_EQ(channel[i], 0.f);
            for (int32_t i = 0; i < c.samples; ++i)
                channel[i] = 1.f; // the whole length is writable (sanitizers check it)
        }
        // Both one below and one past the valid range give null.
        EXPECT_EQ(buffer.channel(-1), nullptr);
        EXPECT_EQ(buffer.channel(c.channels), nullptr);
    }
}

TEST(BusBuffer, NegativeCountsAndFailedAllocationsThrowAndLeakNothing)
{
    // Negative channel or sample counts are reported as bad_alloc rather than another exception.
    for (auto [channels, samples] : {std::pair{-1, 32}, std::pair{4, -1}})
        EXPECT_THROW(BusBuffer(channels, samples), std::bad_alloc);

    // A failure at every allocation a four-channel bus makes: the channels made before it
    // are freed again (the leak checker of the sanitizer build sees any that are not).
    std::size_t allocations = 0;
    {
        // First measures how many allocations one four-channel, 32-sample buffer makes, so the
        // loop can fail each of them in turn.
        Vantle::Test::AllocationCounter counter;
        BusBuffer probe(4, 32);
        allocations = counter.count();
    }
    // At least one allocation per channel is expected.
    ASSERT_GE(allocations, 4u);
    for (std::size_t failAt = 0; failAt < allocations; ++failAt)
    {
        SCOPED_TRACE(failAt);
        Vantle::Test::AllocationFailure failure(failAt);
        EXPECT_THROW(BusBuffer(4, 32), std::bad_alloc);
        // The injected failure must actually have happened, so the throw cannot come from
        // something else.
        EXPECT_TRUE(failure.failed());
    }
}

// The engine moves channel pointers and cuts the channel count as it slices a block; the
// memory must still be found, kept and freed by what was allocated.
TEST(BusBuffer, RewindUndoesWhatTheAudioThreadDidToTheRecord)
{
    BusBuffer buffer(4, 32);
    float* const first = buffer.channel(0);
    AudioBusBuffers& bus = buffer.bus();
    // Imitates the engine: every pointer moves 13 samples on and only two channels remain counted.
    for (int32_t c = 0; c < 4; ++c)
        bus.channelBuffers32[c] += 13;
    bus.numChannels = 2;

    // Restores the count and pointers from the buffer's own channel memory, which these edits did
    // not touch.
    buffer.rewind();
    EXPECT_EQ(bus.numChannels, 4);
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(bus.channelBuffers32[c], buffer.channel(c));
    EXPECT_EQ(buffer.channel(0), first);
}

TEST(BusBuffer, MovingKeepsTheRecordPointingAtTheMemoryAndEmptiesTheSource)
{
    BusBuffer source(2, 16);
    float* const left = source.channel(0);
    left[3] = 0.5f;

    // The moved-to buffer and its record must hold the same pointer, so the memory is transferred,
    // not copied.
    BusBuffer moved(std::move(source));
    EXPECT_EQ(moved.channel(0), left);
    EXPECT_EQ(moved.bus().channelBuffers32[0], left);
    EXPECT_EQ(moved.bus().numChannels, 2);
    EXPECT_EQ(source.channelCount(), 0);
    EXPECT_EQ(source.bus().channelBuffers32, nullptr);
    EXPECT_EQ(source.bus().numChannels, 0);

    BusBuffer assigned(4, 8);
    // Assigning over a buffer that already owns four channels replaces them with the source's two.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.channelCount(), 2);
    EXPECT_EQ(assigned.bus().channelBuffers32[0][3], 0.5f);
    EXPECT_EQ(moved.bus().channelBuffers32, nullptr);

    // A default-constructed buffer is empty with a null channel array.
    BusBuffer empty;
    EXPECT_EQ(empty.channelCount(), 0);
    EXPECT_EQ(empty.bus().channelBuffers32, nullptr);
}
