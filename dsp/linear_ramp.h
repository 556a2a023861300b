#pragma once

// Linear move from the current value to a target over a length of "steps", in whatever unit
// the caller advances it by (seconds for the glide). A length of 0 jumps.

namespace Tolvek::Dsp
{

class LinearRamp
{
public:
    LinearRamp() noexcept = default;
    explicit LinearRamp(float steps) noexcept
        : steps_(steps)
    {
    }

    // [audio] Jumps to the target.
    void reset() noexcept
    {
        current_ = target_;
        start_ = target_;
        delta_ = 0.f;
        counter_ = 0.f;
    }

    // [audio] Starts a new move from wherever the ramp stands.
    void setTarget(float target) noexcept
    {
        start_ = current_;
        target_ = target;
        delta_ = target - current_;
        counter_ = 0.f;
    }

    // [audio] Ramp length; a move in progress continues at the new length.
    void setSteps(float steps) noexcept { steps_ = steps; }

    // [audio] Advances by n units and returns the current value; it holds at the target.
    float advance(float n) noexcept
    {
        counter_ += n;
        const float progress = counter_ < steps_ ? counter_ / steps_ : 1.f;
        current_ = start_ + progress * delta_;
        return current_;
    }

    float current() const noexcept { return current_; }
    float target() const noexcept { return target_; }
    float steps() const noexcept { return steps_; }

private:
    float current_ = 0.f;
    float start_ = 0.f;
    float target_ = 0.f;
    float steps_ = 0.f;
    float delta_ = 0.f;
    float counter_ = 0.f;
};

} // namespace Tolvek::Dsp
