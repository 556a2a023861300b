/*
 * Checks a decibel converter whose normalized value is a linear amplitude factor: the plain level
 * is 20 log10 of it, held between -96 and 0 dB. The floor is shown and parsed as "-oo",
 * out-of-range and NaN input fall to the nearest end or to silence, and modulation moves linearly
 * in decibels.
 */
#include "parameter/dezibel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

class DezibelTest : public ::testing::Test
{
protected:
    // Range -96 to 0 dB; the texts below show it prints one decimal.
    const Dezibel<1> volume{-96.f, 0.f};
};

TEST_F(DezibelTest, NormalizedIsTheAmplitudeFactor)
{
    EXPECT_FLOAT_EQ(volume.toPlain(1.f), 0.f);
    EXPECT_EQ(volume.toString(volume.toPlain(1.f)), "0.0");
    // 20 log10(0.5) is about -6.0206 dB, and 20 log10(0.1) is -20 dB.
    EXPECT_NEAR(volume.toPlain(0.5f), -6.0206f, 1e-4f);
    EXPECT_EQ(volume.toString(volume.toPlain(0.5f)), "-6.0");
    EXPECT_NEAR(volume.toPlain(0.1f), -20.f, 1e-4f);
    // The -96 dB floor maps back to 10^(-96/20), about 1.5849e-5.
    EXPECT_NEAR(volume.toNormalized(-96.f), 0.000015849f, 1e-9f);
    EXPECT_NEAR(volume.toNormalized(-6.0206f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(volume.toNormalized(0.f), 1.f);
}

TEST_F(DezibelTest, SilenceShowsAndReadsAsMinusInfinity)
{
    EXPECT_FLOAT_EQ(volume.toPlain(0.f), -96.f);
    EXPECT_EQ(volume.toString(volume.toPlain(0.f)), "-oo");
    // A factor below the floor gain, here half of it, still reads as -96.
    EXPECT_FLOAT_EQ(volume.toPlain(volume.floorGain() * 0.5f), -96.f);
    EXPECT_FLOAT_EQ(volume.fromString("-oo").value(), -96.f);
    EXPECT_FLOAT_EQ(volume.fromString("-12.5 dB").value(), -12.5f);
    // A partial "-o" is rejected rather than read as the floor.
    EXPECT_FALSE(volume.fromString("-o").has_value());
    EXPECT_EQ(volume.toString(-95.9f), "-95.9");
}

TEST_F(DezibelTest, OutOfRangeInputIsHeldAtTheEnds)
{
    EXPECT_FLOAT_EQ(volume.toPlain(2.f), 0.f);
    EXPECT_FLOAT_EQ(volume.toPlain(-1.f), -96.f);
    // A broken host value must mean silence, never full level.
    EXPECT_FLOAT_EQ(volume.toPlain(std::numeric_limits<float>::quiet_NaN()), -96.f);
    EXPECT_FLOAT_EQ(volume.toNormalized(12.f), 1.f);
    EXPECT_NEAR(volume.toNormalized(-200.f), volume.floorGain(), 1e-10f);
}

TEST_F(DezibelTest, ModulationMovesLinearlyInDecibels)
{
    // -48 plus 0.25 of the 96 dB range, 24 dB, gives -24; results beyond the ends are held at 0
    // and -96.
    EXPECT_FLOAT_EQ(volume.addModulation(-48.f, 0.25f), -24.f);
    EXPECT_FLOAT_EQ(volume.addModulation(-10.f, 1.f), 0.f);
    EXPECT_FLOAT_EQ(volume.addModulation(-10.f, -1.f), -96.f);
}

} // namespace
} // namespace Vantle::Test
