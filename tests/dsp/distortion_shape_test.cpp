#include "dsp/distortion_shape.h"

#include <gtest/gtest.h>

#include <cmath>

using Tolvek::Dsp::DistortionShape;

TEST(DistortionShape, ParametersAreClampedAndDerived)
{
    DistortionShape d;
    EXPECT_FLOAT_EQ(d.mix(), 1.f);
    d.setShape(1.f);
    EXPECT_FLOAT_EQ(d.shape(), 0.9975f);
    EXPECT_FLOAT_EQ(d.k(), 0.251875f);
    d.setDrive(0.5f);
    EXPECT_FLOAT_EQ(d.drive(), 1.f);
    d.setDrive(1000.f);
    EXPECT_FLOAT_EQ(d.drive(), 100.f);
    EXPECT_FLOAT_EQ(d.driveRecip(), 0.01f);
    EXPECT_NEAR(d.mix(), 0.997525f, 1e-6f);
    d.setShape(-1.f);
    EXPECT_FLOAT_EQ(d.shape(), 0.f);
}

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
        {"linear_at_shape_0", 0.f, 37.f, 0.3f, 0.3f},
        {"linear_negative", 0.f, 100.f, -0.8f, -0.8f},
        {"max_settings", 1.f, 100.f, 0.5f, 0.25187f},
        {"odd_symmetry", 1.f, 100.f, -0.5f, -0.25187f},
        {"silence_stays_silent", 0.5f, 50.f, 0.f, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DistortionShape d;
        d.setShape(c.shape);
        d.setDrive(c.drive);
        EXPECT_NEAR(d.process(c.in), c.out, 1e-5f);
    }
}

TEST(DistortionShape, ShapingCompressesLoudSamplesMore)
{
    DistortionShape d;
    d.setShape(0.5f);
    d.setDrive(10.f);
    const float quietGain = d.process(0.01f) / 0.01f;
    const float loudGain = d.process(1.f) / 1.f;
    EXPECT_LT(loudGain, quietGain);
    EXPECT_LT(std::fabs(d.process(100.f)), 1.f) << "the curve saturates";
}
