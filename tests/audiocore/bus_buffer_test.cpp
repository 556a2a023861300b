#include "audiocore/bus_buffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <utility>

using namespace Tolvek::AudioCore;
using Steinberg::Vst::AudioBusBuffers;

TEST(BusBuffers, AllocateGivesAlignedZeroedChannels)
{
    struct Case
    {
        const char* name;
        int32_t channels, samples;
    };
    const Case cases[] = {{"voice_bus", 4, 64},
                          {"host_run", 4, 32},
                          {"odd_length", 3, 7},
                          {"no_samples", 2, 0},
                          {"no_channels", 0, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioBusBuffers bus;
        bus.silenceFlags = 3;
        allocateBusBuffers(bus, c.channels, c.samples);
        EXPECT_EQ(bus.numChannels, c.channels);
        EXPECT_EQ(bus.silenceFlags, 0u);
        ASSERT_NE(bus.channelBuffers32, nullptr);
        for (int32_t ch = 0; ch < c.channels; ++ch)
        {
            float* channel = bus.channelBuffers32[ch];
            ASSERT_NE(channel, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(channel) % 16, 0u);
            for (int32_t i = 0; i < c.samples; ++i)
                EXPECT_EQ(channel[i], 0.f);
            for (int32_t i = 0; i < c.samples; ++i)
                channel[i] = 1.f; // the whole length is writable (sanitizers check it)
        }
        freeBusBuffers(bus);
        EXPECT_EQ(bus.channelBuffers32, nullptr);
        EXPECT_EQ(bus.numChannels, 0);
        freeBusBuffers(bus); // a second free finds nothing to free
    }
}

TEST(BusBuffers, NegativeCountsFailWithoutTouchingTheRecord)
{
    for (auto [channels, samples] : {std::pair{-1, 32}, std::pair{4, -1}})
    {
        AudioBusBuffers bus;
        bus.silenceFlags = 5;
        EXPECT_THROW(allocateBusBuffers(bus, channels, samples), std::bad_alloc);
        EXPECT_EQ(bus.numChannels, 0);
        EXPECT_EQ(bus.silenceFlags, 5u);
        EXPECT_EQ(bus.channelBuffers32, nullptr);
    }
    EXPECT_THROW(BusBuffers::allocateArray(-1), std::bad_alloc);
}

TEST(BusBuffers, ReleaseFreesEveryBusAndBothArrays)
{
    EngineProcessData data;
    data.numSamples = 32;
    data.numOutputs = 2;
    data.outputs = BusBuffers::allocateArray(2);
    allocateBusBuffers(data.outputs[0], 4, 32);
    // The second output bus stays without channels, as a bus the host did
    // not describe does.
    EXPECT_EQ(data.outputs[1].numChannels, 0);
    EXPECT_EQ(data.outputs[1].channelBuffers32, nullptr);
    data.numInputs = 1;
    data.inputs = BusBuffers::allocateArray(1);
    allocateBusBuffers(data.inputs[0], 4, 32);

    BusBuffers::release(data);
    EXPECT_EQ(data.inputs, nullptr);
    EXPECT_EQ(data.outputs, nullptr);
    EXPECT_EQ(data.numInputs, 0);
    EXPECT_EQ(data.numOutputs, 0);
    EXPECT_EQ(data.numSamples, 32);
    BusBuffers::release(data);
}
