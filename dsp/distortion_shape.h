#pragma once

// Soft-clipping waveshaper y = u / (shape |u| + 1 - shape) * mix * k with u = x * drive:
// linear at shape 0 whatever the drive (mix = 1/drive there), approaching a sign function as
// the shape nears 1; mix restores the level the drive adds and k lowers it as shaping grows.

#include "dsp/scalar_math.h"

#include <cmath>

namespace Tolvek::Dsp
{

class DistortionShape
{
public:
    static constexpr float kMaxShape = 0.9975f;
    static constexpr float kMaxDrive = 100.f;

    // [audio] 0..0.9975 (clamped).
    void setShape(float shape) noexcept
    {
        shape_ = clamp(shape, 0.f, kMaxShape);
        k_ = 1.f - 0.75f * shape_;
        updateMix();
    }

    // [audio] 1..100 (clamped).
    void setDrive(float drive) noexcept
    {
        drive_ = clamp(drive, 1.f, kMaxDrive);
        driveRecip_ = 1.f / drive_;
        updateMix();
    }

    // [audio] One sample through the curve.
    float process(float x) const noexcept
    {
        const float u = x * drive_;
        return u / (shape_ * std::fabs(u) + 1.f - shape_) * mix_ * k_;
    }

    float shape() const noexcept { return shape_; }
    float drive() const noexcept { return drive_; }
    float driveRecip() const noexcept { return driveRecip_; }
    float k() const noexcept { return k_; }
    float mix() const noexcept { return mix_; }

private:
    void updateMix() noexcept { mix_ = (1.f - driveRecip_) * shape_ + driveRecip_; }

    float shape_ = 0.f;
    float drive_ = 1.f;
    float driveRecip_ = 1.f;
    float k_ = 1.f;
    float mix_ = 1.f;
};

} // namespace Tolvek::Dsp
