/*
 * Tests the target pins that combine connections, and the plain source pin. An unconnected target
 * reads its neutral value, additive targets sum their connections, and multiplicative targets
 * multiply gain factors. Removal takes one matching pointer at a time, and attaching up to the
 * reserved count does not allocate. The combine helper attaches a list of connections, reads the
 * pin once and detaches them again, so one pin can be reused across cases.
 */
#include "components/modulation/pins/target_pin.h"

#include "components/modulation/pin_lists.h"
#include "components/modulation/pins/source_pin.h"
#include "tests/support/allocation_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace Tolvek::Components::Modulation;

namespace
{

const PinDescriptor kUnipolarTarget = targetPin(0, kUnipolar, kAdditive);

// The connections are taken by value so they outlive the read, and the pin is handed pointers into
// this vector, which never resizes while they are attached.
float combine(ConnectionPin& pin, std::vector<Connection> connections)
{
    for (Connection& c : connections)
        pin.addConnection(&c);
    const float result = pin.getValue();
    for (Connection& c : connections)
        pin.removeConnection(&c);
    return result;
}

} // namespace

TEST(TargetPin, UnconnectedTargetsReadTheirNeutralValue)
{
    TargetPin<Addition> add(kUnipolarTarget);
    TargetPin<Multiplication> multiply(kUnipolarTarget);
    EXPECT_EQ(add.getValue(), 0.f);
    EXPECT_EQ(add.neutralValue(), 0.f);
    EXPECT_EQ(multiply.getValue(), 1.f);
    EXPECT_EQ(multiply.neutralValue(), 1.f);
}

TEST(TargetPin, MultiplicativeConnectionIsAGainFactor)
{
    struct Case
    {
        const char* name;
        float amount, value, expected;
    };
    // The expectations follow 1 + amount × (value - 1) for a positive depth and 1 + amount × value
    // for a negative one. For example, depth 0.5 with source 0 gives 0.5, and depth -0.5 with
    // source 1 gives 0.5.
    const Case cases[] = {
        {"full_depth_passes_source", 1.f, 0.3f, 0.3f},
        {"half_depth_source_at_0_halves", 0.5f, 0.f, 0.5f},
        {"positive_depth_source_at_1_leaves_alone", 0.7f, 1.f, 1.f},
        {"negative_full_depth_source_at_1_silences", -1.f, 1.f, 0.f},
        {"negative_depth_source_at_0_leaves_alone", -0.6f, 0.f, 1.f},
        {"negative_half_depth_source_at_1", -0.5f, 1.f, 0.5f},
        {"zero_depth_is_unity", 0.f, 0.42f, 1.f},
    };
    TargetPin<Multiplication> pin(kUnipolarTarget);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(combine(pin, {{c.amount, c.value}}), c.expected);
    }
}

TEST(TargetPin, ConnectionsAddOrMultiply)
{
    TargetPin<Addition> add(kUnipolarTarget);
    // Additive: 0.5 × -1 + 1 × 0.25 = -0.25.
    EXPECT_FLOAT_EQ(combine(add, {{0.5f, -1.f}, {1.f, 0.25f}}), -0.25f);

    // Two gain stages: 0.5 (full depth, source 0.5) times 0.5 (half depth, source 0).
    TargetPin<Multiplication> multiply(kUnipolarTarget);
    EXPECT_FLOAT_EQ(combine(multiply, {{1.f, 0.5f}, {0.5f, 0.f}}), 0.25f);
}

TEST(TargetPin, RemoveTakesOnlyTheFirstEqualPointerAndIgnoresStrangers)
{
    TargetPin<Addition> pin(kUnipolarTarget);
    Connection a{1.f, 0.25f};
    Connection stranger{1.f, 100.f};
    pin.addConnection(&a);
    // The same pointer attached twice counts twice. A pointer never attached is ignored on
    // removal, and one removal drops one copy, leaving 0.25.
    pin.addConnection(&a);
    pin.removeConnection(&stranger);
    EXPECT_EQ(pin.connectionCount(), 2u);
    pin.removeConnection(&a);
    EXPECT_EQ(pin.connectionCount(), 1u);
    EXPECT_FLOAT_EQ(pin.getValue(), 0.25f);
}

TEST(SourcePin, StoresItsValueAndReportsItsPolarity)
{
    SourcePin pin(sourcePin(0, kBipolar));
    EXPECT_EQ(pin.getValue(), 0.f);
    pin.setValue(-0.75f);
    EXPECT_EQ(pin.getValue(), -0.75f);
    EXPECT_EQ(pin.isBipolar(), 1);
    EXPECT_EQ(pin.neutralValue(), 0.f);

    // Targets ignore writes: their value is what their connections make it.
    TargetPin<Multiplication> target(targetPin(0, kUnipolar, kMultiplicative));
    // Writing a target has no effect on its reading, so the multiplicative target still reads its
    // neutral 1.
    target.setValue(0.2f);
    EXPECT_EQ(target.getValue(), 1.f);
    EXPECT_EQ(target.isBipolar(), 0);
}

TEST(ConnectionPin, AttachingUpToTheReservedCountDoesNotAllocate)
{
    TargetPin<Addition> pin(kUnipolarTarget);
    // Exactly the reserved number of value-initialized connections; attaching them all must fit
    // the storage the pin set aside in advance.
    std::array<Connection, ConnectionPin::kReservedConnections> connections{};
    Vantle::Test::AllocationCounter counter;
    for (Connection& c : connections)
        pin.addConnection(&c);
    for (Connection& c : connections)
        pin.removeConnection(&c);
    EXPECT_EQ(counter.count(), 0u);
}
