/*
 * Tests DistortionShape's transfer curve against values worked out by hand. It also checks that
 * loud input is compressed more than quiet input, and that one block call gives the same result as
 * processing sample by sample.
 */
#include "dsp/distortion_shape.h"

#include <gtest/gtest.h>

#include <cmath>

using Tolvek::Dsp::DistortionShape;

namespace
{

// Each call builds a new DistortionShape, so no state from an earlier sample can affect the
// result.
float shaped(float shape, float drive, float x)
{
    DistortionShape d;
    d.setShape(shape);
    d.setDrive(drive);
    d.process(&x, 1);
    return x;
}

} // namespace

// Expected outputs from y = u / (s|u| + 1 - s) * mix * k, u = x * drive,
// k = 1 - 0.75 s, mix = (1 - 1/drive) s + 1/drive, with s and drive clamped.
TEST(DistortionShape, Curve)
{
    struct Case
    {
        const char* name;
        float shape;
        float drive;
        float in;
        float out;
    };
    const Case cases[] = {
        {"defaults_are_linear", 0.f, 1.f, 0.7f, 0.7f},
        {"linear_at_shape_0", 0.f, 37.f, 0.3f, 0.3f},
        {"linear_negative", 0.f, 100.f, -0.8f, -0.8f},
        {"negative_shape_clamps_to_linear", -1.f, 50.f, 0.4f, 0.4f},
        // shape 0.9975, drive 1: mix 1, k 0.251875, so 1 maps to k.
        {"shape_clamps_to_0_9975", 1.f, 1.f, 1.f, 0.251875f},
        {"drive_below_1_clamps_to_1", 1.f, 0.5f, 1.f, 0.251875f},
        // drive 100: u 50, 50 / 49.8775 * 0.997525 * 0.251875.
        {"max_settings", 1.f, 100.f, 0.5f, 0.25187f},
        {"drive_above_100_clamps_to_100", 1.f, 1000.f, 0.5f, 0.25187f},
        {"odd_symmetry", 1.f, 100.f, -0.5f, -0.25187f},
        {"silence_stays_silent", 0.5f, 50.f, 0.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(shaped(c.shape, c.drive, c.in), c.out, 1e-5f);
    }
}

TEST(DistortionShape, ShapingCompressesLoudSamplesMore)
{
    // Dividing output by input gives the gain at each level; with shape 0.5 and drive 10, the gain
    // for 1.0 must fall below the gain for 0.01.
    const float quietGain = shaped(0.5f, 10.f, 0.01f) / 0.01f;
    const float loudGain = shaped(0.5f, 10.f, 1.f) / 1.f;
    EXPECT_LT(loudGain, quietGain);
    EXPECT_LT(std::fabs(shaped(0.5f, 10.f, 100.f)), 1.f) << "the curve saturates";
}

TEST(DistortionShape, BlockMatchesSampleBySample)
{
    DistortionShape d;
    d.setShape(0.6f);
    d.setDrive(12.f);
    float block[5] = {-1.f, -0.1f, 0.f, 0.2f, 0.9f};
    // Filters the same five values as one block that the loop below runs through one at a time, so
    // every sample must match exactly.
    d.process(block, 5);
    const float inputs[5] = {-1.f, -0.1f, 0.f, 0.2f, 0.9f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(block[i], shaped(0.6f, 12.f, inputs[i])) << "sample " << i;
}
