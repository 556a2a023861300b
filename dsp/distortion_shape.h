#pragma once

// Soft-clipping waveshaper y = u / (shape |u| + 1 - shape) * mix * k with u = x * drive:
// linear at shape 0 whatever the drive (mix = 1/drive there), approaching a sign function as
// the shape nears 1; mix restores the level the drive adds and k lowers it as shaping grows.

#include "dsp/scalar_math.h"

#include <cmath>
#include <cstdint>

namespace Tolvek::Dsp
{

class DistortionShape
{
public:
    static constexpr float kMaxShape = 0.9975f;
    static constexpr float kMaxDrive = 100.f;

    // [audio] 0..0.9975 (clamped).
    void setShape(float value) noexcept
    {
        shape = clamp(value, 0.f, kMaxShape);
        k = 1.f - 0.75f * shape;
        updateMix();
    }

    // [audio] 1..100 (clamped).
    void setDrive(float value) noexcept
    {
        drive = clamp(value, 1.f, kMaxDrive);
        driveRecip = 1.f / drive;
        updateMix();
    }

    // [audio] Shapes n samples in place. The constants are copied into locals so the loop
    // carries no aliasing doubt about the samples it writes and vectorises.
    void process(float* x, int32_t n) const noexcept
    {
        const float d = drive;
        const float s = shape;
        const float m = mix;
        const float scale = k;
        for (int32_t i = 0; i < n; ++i)
        {
            const float u = x[i] * d;
            x[i] = u / (s * std::fabs(u) + 1.f - s) * m * scale;
        }
    }

private:
    void updateMix() noexcept { mix = (1.f - driveRecip) * shape + driveRecip; }

    float shape = 0.f;
    float drive = 1.f;
    float driveRecip = 1.f;
    float k = 1.f;
    float mix = 1.f;
};

} // namespace Tolvek::Dsp
