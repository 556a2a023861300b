/*
 * Checks the shared held-random generator against a reference recurrence that is worked out here
 * in 64 bits. The checks cover three things: single steps wrap modulo 2^32, the mapping from
 * integer to float reaches both ends, and draws from two threads at once each take a separate step
 * of one sequence.
 */
#include "components/modulation/lfo/held_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

using Tolvek::Components::Modulation::Lfo::HeldRandom;

namespace
{

// seed * 16807^n modulo 2^32, worked out in 64 bits.
std::vector<int32_t> recurrence(int32_t seed, int count)
{
    std::vector<int32_t> out;
    // Widening through uint32_t keeps a negative seed as its 32-bit pattern, so the masked product
    // matches 32-bit wraparound. For example, seed -1 times 16807 reads back as -16807.
    uint64_t s = static_cast<uint32_t>(seed);
    for (int i = 0; i < count; ++i)
    {
        s = (s * 16807u) & 0xFFFFFFFFu;
        out.push_back(static_cast<int32_t>(static_cast<uint32_t>(s)));
    }
    return out;
}

} // namespace

TEST(HeldRandom, StepsWrapInThirtyTwoBits)
{
    EXPECT_EQ(HeldRandom::step(HeldRandom::kStartSeed), recurrence(HeldRandom::kStartSeed, 1)[0]);
    EXPECT_EQ(HeldRandom::step(-1), -16807);
    // These expectations fix the scale: INT32_MIN maps to -1 and 2^30 maps to 0.5, which means the
    // value is the seed divided by 2^31.
    EXPECT_EQ(HeldRandom::toValue(INT32_MIN), -1.f);
    EXPECT_EQ(HeldRandom::toValue(1 << 30), 0.5f);
}

TEST(HeldRandom, TwoAudioThreadsShareOneSequenceWithoutLosingSteps)
{
    constexpr int kPerThread = 50000;
    const int32_t start = HeldRandom::current();
    std::vector<int32_t> first(kPerThread), second(kPerThread);
    std::thread a([&] { std::generate(first.begin(), first.end(), HeldRandom::next); });
    std::thread b([&] { std::generate(second.begin(), second.end(), HeldRandom::next); });
    a.join();
    b.join();

    // Every step of the sequence was taken exactly once, by one thread or the other.
    std::vector<int32_t> taken = first;
    taken.insert(taken.end(), second.begin(), second.end());
    std::vector<int32_t> expected = recurrence(start, 2 * kPerThread);
    // The shared state must land on the 100000th step from the start. Sorting afterwards drops the
    // record of which thread took which step, so only the set of values taken has to match.
    EXPECT_EQ(HeldRandom::current(), expected.back());
    std::sort(taken.begin(), taken.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(taken, expected);
}
