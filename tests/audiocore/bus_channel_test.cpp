/*
 * Tests busChannel, which must return a channel pointer only for indices inside numChannels and
 * only when the record has a channel array. It also tests channelMask, which must set the low
 * count bits, giving 0 for non-positive counts and all 64 bits for 64 or more.
 */
#include "audiocore/bus_channel.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tolvek::AudioCore::busChannel;
using Tolvek::AudioCore::channelMask;

TEST(BusChannel, OnlyChannelsTheBusHasAreHandedOut)
{
    float left[1], right[1];
    float* channels[] = {left, right};
    // Value initialisation zeroes the fields the test does not set.
    Steinberg::Vst::AudioBusBuffers bus{};
    bus.numChannels = 2;
    bus.channelBuffers32 = channels;

    struct Case
    {
        const char* name;
        int32_t c;
        float* expected;
    };
    const Case cases[] = {
        {"first", 0, left},        {"second", 1, right},       {"past_the_end", 2, nullptr},
        {"negative", -1, nullptr}, {"far_out", 1000, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(busChannel(bus, c.c), c.expected);
    }

    // numChannels still says 2, yet a null array must give null.
    bus.channelBuffers32 = nullptr;
    EXPECT_EQ(busChannel(bus, 0), nullptr) << "a bus without a channel array";
}

TEST(BusChannel, MaskCoversExactlyTheFirstChannels)
{
    struct Case
    {
        const char* name;
        int32_t count;
        uint64_t mask;
    };
    // Counts of 64 and above must saturate; a shift of a uint64_t by 64 would be undefined in C++.
    const Case cases[] = {
        {"negative", -3, 0},
        {"none", 0, 0},
        {"mono", 1, 0x1},
        {"stereo", 2, 0x3},
        {"sixty_three", 63, 0x7FFFFFFFFFFFFFFFull},
        {"sixty_four", 64, ~uint64_t{0}},
        {"more_than_the_flags_hold", 200, ~uint64_t{0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(channelMask(c.count), c.mask);
    }
}
