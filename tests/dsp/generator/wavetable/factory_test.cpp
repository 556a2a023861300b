/*
 * Tests the wavetable `Factory`, which builds a `TableSet` of kShapeCount shapes for a sample rate
 * and hands it out through shared pointers. It builds on the first valid rate, rebuilds only when
 * the rate changes, and ignores invalid rates. A set that a caller acquired stays alive and
 * unchanged after the factory moves on. checksum fingerprints a set so tests can compare sets and
 * spot any change while other threads rebuild.
 */
#include "dsp/generator/wavetable/factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using namespace Tolvek::Dsp::Generator::Wavetable;

namespace
{

using FloatFactory = Factory<float>;

// Samples every 61st entry of each shape, weighted by k % 7 + 1, so a moved or altered entry is
// likely to change the sum.
double checksum(const TableSet& set)
{
    double sum = 0.0;
    for (int32_t i = 0; i < kShapeCount; ++i)
    {
        const WtBase* shape = set.shape(i);
        for (std::size_t k = 0; k < shape->entryCount(); k += 61)
            sum += shape->data()[k] * static_cast<double>(k % 7 + 1);
    }
    return sum;
}

} // namespace

// Every plug-in instance, whichever thread set it up, renders from the one set.
TEST(WavetableFactory, InstanceIsProcessWide)
{
    const FloatFactory* elsewhere = nullptr;
    // The instance is taken on another thread and compared with this thread's, so both must return
    // the same address.
    std::thread([&] { elsewhere = &FloatFactory::instance(); }).join();
    EXPECT_EQ(&FloatFactory::instance(), elsewhere);
}

TEST(WavetableFactory, BuildsOnFirstRateAndOnlyOnChanges)
{
    FloatFactory factory;
    // A new factory reports -1 and has no tables until a rate is set.
    EXPECT_FLOAT_EQ(factory.sampleRate(), -1.f);
    EXPECT_EQ(factory.tables(), nullptr);

    factory.setSampleRate(44100.f);
    const auto first = factory.tables();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->sampleRate(), 44100.f);
    for (int32_t i = 0; i < kShapeCount; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(first->shape(i), nullptr);
        EXPECT_EQ(first->shape(i)->size(), 4096);
        EXPECT_EQ(first->shape(i)->octaveCount(), 11);
    }
    // Indices outside 0 to kShapeCount - 1 return null rather than a shape.
    EXPECT_EQ(first->shape(-1), nullptr);
    EXPECT_EQ(first->shape(kShapeCount), nullptr);

    factory.setSampleRate(44100.f);
    EXPECT_EQ(factory.tables(), first) << "an equal rate builds nothing";

    factory.setSampleRate(96000.f);
    const auto second = factory.tables();
    ASSERT_NE(second, first);
    EXPECT_FLOAT_EQ(factory.sampleRate(), 96000.f);
    // At 96000 the Square shape has 8192 entries, against 4096 for every shape at 44100.
    EXPECT_EQ(second->shape(ShapeIndex::Square).size(), 8192);
}

TEST(WavetableFactory, InvalidRatesChangeNothing)
{
    FloatFactory factory;
    factory.setSampleRate(48000.f);
    const auto tables = factory.tables();
    // Zero, negative, NaN, infinite and 5e6 rates all leave the current tables and rate in place,
    // and acquire returns null for each.
    for (float rate : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 5e6f})
    {
        SCOPED_TRACE(rate);
        factory.setSampleRate(rate);
        EXPECT_EQ(factory.tables(), tables);
        EXPECT_FLOAT_EQ(factory.sampleRate(), 48000.f);
        EXPECT_EQ(factory.acquire(rate), nullptr);
    }
}

TEST(WavetableFactory, AcquiredSetOutlivesRebuildsUnchanged)
{
    FloatFactory factory;
    const auto held = factory.acquire(44100.f);
    ASSERT_NE(held, nullptr);
    EXPECT_FLOAT_EQ(held->sampleRate(), 44100.f);
    const WtBase* saw = held->shape(0);
    const double before = checksum(*held);

    factory.setSampleRate(96000.f);
    factory.setSampleRate(48000.f);
    // After two rate changes the factory holds no reference to the 44100 set, so the test's
    // pointer is its only owner.
    EXPECT_EQ(held.use_count(), 1) << "the factory let go; the reader keeps it alive";
    EXPECT_EQ(held->shape(0), saw);
    EXPECT_EQ(saw->size(), 4096);
    EXPECT_DOUBLE_EQ(checksum(*held), before);

    const auto again = factory.acquire(44100.f);
    EXPECT_FLOAT_EQ(again->sampleRate(), 44100.f);
    // A new build at the same rate must reproduce the checksum exactly, so the build is
    // deterministic.
    EXPECT_DOUBLE_EQ(checksum(*again), before) << "a rebuild at the same rate is identical";
}

TEST(WavetableFactory, ReadersOnOtherThreadsSeeTheirSetsIntactWhileRatesChange)
{
    // Readers take their set once (as an oscillator does at set-up) and then only read;
    // another thread rebuilds the shared set at alternating rates meanwhile.
    FloatFactory factory;
    constexpr int kReaders = 3;
    std::vector<std::shared_ptr<const TableSet>> sets;
    std::vector<double> expected;
    for (float rate : {44100.f, 96000.f, 48000.f})
    {
        sets.push_back(factory.acquire(rate));
        expected.push_back(checksum(*sets.back()));
    }
    std::atomic<bool> stop{false};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
    {
        readers.emplace_back(
            [&, r]
            {
                const TableSet& set = *sets[static_cast<std::size_t>(r)];
                // Each reader keeps rechecksumming its own set until stop is set, so any change
                // during the rebuilds counts as a mismatch.
                while (!stop.load())
                    if (checksum(set) != expected[static_cast<std::size_t>(r)]) ++mismatches;
            });
    }
    std::thread writer(
        [&]
        {
            // Eight alternating rate changes make every call rebuild the shared set while the
            // readers are running.
            for (int i = 0; i < 8; ++i)
                factory.setSampleRate(i % 2 == 0 ? 88200.f : 44100.f);
        });
    writer.join();
    // stop is set only after the writer joins, so the readers overlap all eight rebuilds.
    stop = true;
    for (auto& t : readers)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}
