/*
 * Checks makeId's id packing and the Dock that holds one module's pin declarations. setPins splits
 * the declarations into sources and targets and records the component id. getPin and getPinCount
 * read them back, with pin ids packed by makeId. connect stores an IPin pointer in the source or
 * target slot picked by the direction and the index in the id's upper 16 bits. Each test builds
 * its own Dock, so the tests share no state.
 */
#include "audiocore/connection/dock.h"

#include "audiocore/make_id.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Tolvek::AudioCore;
using namespace Tolvek::AudioCore::Connection;

namespace
{

// A do-nothing IPin; only its address is used, so the tests can compare the slots that connect
// fills by pointer.
struct FixedPin final : IPin
{
    void setValue(float) noexcept override {}
    float getValue() const noexcept override { return 0.f; }
    int32_t isBipolar() const noexcept override { return 0; }
    float neutralValue() const noexcept override { return 0.f; }
};

} // namespace

TEST(MakeId, PacksIndexAboveComponentId)
{
    struct Case
    {
        const char* name;
        int32_t index, componentId, id;
    };
    // The expected id is index * 65536 + componentId: index 2 of module 5 gives 131072 + 5 =
    // 131077. Index 0x8000 reaches bit 31, so the packed value turns negative.
    const Case cases[] = {{"first_parameter", 0, 5, 5},
                          {"tag_of_index_2_module_5", 2, 5, 131077},
                          {"pin_2_of_module_7", 2, 7, 131079},
                          {"highest_positive", 0x7FFF, 0xFFFF, 0x7FFFFFFF},
                          {"wraps_into_sign_bit", 0x8000, 44, static_cast<int32_t>(0x8000002Cu)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(makeId(c.index, c.componentId), c.id);
    }
    // Compile-time check that makeId is constexpr: 1 * 65536 + 9 = 65545.
    static_assert(makeId(1, 9) == 65545);
}

TEST(Dock, StartsWithSixteenEmptyTargetsAndNoSources)
{
    Dock dock;
    EXPECT_EQ(dock.componentId, 0);
    EXPECT_EQ(dock.getPinCount(0), 0);
    EXPECT_EQ(dock.getPinCount(1), 0);
    ASSERT_EQ(dock.targetPins.size(), 16u);
    for (IPin* pin : dock.targetPins)
        EXPECT_EQ(pin, nullptr);
    EXPECT_TRUE(dock.sourcePins.empty());

    // An empty list still sets the component id but keeps the sixteen default target slots. A
    // non-empty list sizes the slots to the declared counts instead, as the next test shows.
    dock.setPins({}, 4);
    EXPECT_EQ(dock.componentId, 4);
    EXPECT_EQ(dock.targetPins.size(), 16u) << "a module without pins keeps the empty targets";
}

TEST(Dock, SetPinsSortsSourcesFromTargets)
{
    Dock dock;
    // The third field picks the side. The first and last entries are sources kept in declaration
    // order, so sources[1] is pin 1, and the middle entry is the only target.
    dock.setPins({{0, 0, 1, 0}, {3, 1, 0, 1}, {1, 1, 1, 0}}, 7);
    EXPECT_EQ(dock.componentId, 7);
    ASSERT_EQ(dock.sources.size(), 2u);
    ASSERT_EQ(dock.targets.size(), 1u);
    EXPECT_EQ(dock.sources[1].pin, 1);
    EXPECT_EQ(dock.targets[0].pin, 3);
    EXPECT_EQ(dock.sourcePins.size(), 2u);
    EXPECT_EQ(dock.targetPins.size(), 1u);
}

TEST(Dock, GetPinReturnsTheDeclarationWithItsPinId)
{
    Dock dock;
    dock.setPins({{2, 1, 1, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}}, 7);

    // Source 0 is declared as pin 2 of module 7, so getPin reports makeId(2, 7) = 131079 while the
    // stored declaration still holds 2.
    const PinDescriptor source = dock.getPin(0, 1);
    EXPECT_EQ(source.pin, 131079);
    EXPECT_EQ(source.bipolar, 1);
    EXPECT_NE(source.isSource, 0);

    // Targets keep declaration order, so target 1 is the {1, 1, 0, 0} entry: pin makeId(1, 7) =
    // 65543 with combine 0.
    const PinDescriptor target = dock.getPin(1, 0);
    EXPECT_EQ(target.pin, 65543);
    EXPECT_EQ(target.combine, 0);
    EXPECT_EQ(dock.getPin(0, 0).combine, 1);

    // Every non-zero direction means sources.
    EXPECT_EQ(dock.getPinCount(5), 1);
    // getPinCount treats every non-zero direction, negatives included, as the source side, while
    // connect ignores directions other than 0 and 1.
    EXPECT_EQ(dock.getPinCount(-1), 1);
    EXPECT_EQ(dock.getPin(0, 5).pin, 131079);
    EXPECT_EQ(dock.getPinCount(0), 2);

    EXPECT_THROW(dock.getPin(1, 1), std::out_of_range);
    EXPECT_THROW(dock.getPin(2, 0), std::out_of_range);
    EXPECT_EQ(dock.sources[0].pin, 2) << "the declaration itself is not changed";
}

TEST(Dock, ConnectAttachesByPinIndex)
{
    Dock dock;
    dock.setPins({{0, 1, 1, 0}, {0, 1, 0, 0}, {1, 0, 0, 1}}, 11);
    FixedPin speed, output, other;

    // Index 1 with direction 0 fills target slot 1 and leaves slot 0 null.
    dock.connect(static_cast<uint32_t>(makeId(1, 11)), 0, &speed);
    dock.connect(static_cast<uint32_t>(makeId(0, 11)), 1, &output);
    EXPECT_EQ(dock.targetPins[0], nullptr);
    EXPECT_EQ(dock.targetPins[1], &speed);
    EXPECT_EQ(dock.sourcePins[0], &output);

    // Other directions change neither slot and throw nothing.
    for (int32_t direction : {2, -1, 7})
    {
        dock.connect(static_cast<uint32_t>(makeId(0, 11)), direction, &other);
        EXPECT_EQ(dock.targetPins[0], nullptr);
        EXPECT_EQ(dock.sourcePins[0], &output);
    }

    // An index past the declared count throws std::out_of_range and leaves the stored pointer in
    // place.
    EXPECT_THROW(dock.connect(static_cast<uint32_t>(makeId(2, 11)), 0, &other), std::out_of_range);
    EXPECT_THROW(dock.connect(static_cast<uint32_t>(makeId(1, 11)), 1, &other), std::out_of_range);
    EXPECT_EQ(dock.targetPins[1], &speed);
}
