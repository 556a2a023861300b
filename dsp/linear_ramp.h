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
        : length(steps)
    {
    }

    // [audio] Jumps to the target.
    void reset() noexcept
    {
        currentValue = targetValue;
        start = targetValue;
        delta = 0.f;
        counter = 0.f;
    }

    // [audio] Starts a new move from wherever the ramp stands.
    void setTarget(float target) noexcept
    {
        start = currentValue;
        targetValue = target;
        delta = target - currentValue;
        counter = 0.f;
    }

    // [audio] Ramp length; a move in progress continues at the new length.
    void setSteps(float steps) noexcept { length = steps; }

    // [audio] Advances by n units and returns the current value; it holds at the target.
    float advance(float n) noexcept
    {
        counter += n;
        const float progress = counter < length ? counter / length : 1.f;
        currentValue = start + progress * delta;
        return currentValue;
    }

    float current() const noexcept { return currentValue; }
    float target() const noexcept { return targetValue; }
    float steps() const noexcept { return length; }

private:
    float currentValue = 0.f;
    float start = 0.f;
    float targetValue = 0.f;
    float length = 0.f;
    float delta = 0.f;
    float counter = 0.f;
};

} // namespace Tolvek::Dsp
