#pragma once

// Linear glide toward a target in a fixed number of steps. The filter advances it once per run
// (control rate), the amplifier once per sample (a declicking gain ramp). Value type, no heap,
// every call real-time safe.

#include "dsp/scalar_math.h"

#include <cmath>
#include <cstdint>

namespace Tolvek::Components
{

struct SmoothedValue
{
    float current = 0.f;
    float target = 1.f;
    float step = 0.1f;
    int32_t steps = 32;

    // [audio] A new target (less or greater than the stored one) restarts the glide from where
    // it is, so it always arrives after `steps` advances whatever the distance.
    void setTarget(float value) noexcept
    {
        if (!Dsp::differs(value, target)) return;
        target = value;
        updateStep();
    }

    // [ui] Glide length in advances; at least one, so the step never divides by zero.
    void setSteps(int32_t count) noexcept
    {
        steps = count > 1 ? count : 1;
        updateStep();
    }

    // [audio] Moves current by at most one step toward the target and lands on it exactly once
    // within a step, so the glide ends on the target and not a rounding error short of it.
    float advance() noexcept
    {
        const float distance = target - current;
        if (step < distance)
            current += step;
        else if (distance < -step)
            current -= step;
        else
            current = target;
        return current;
    }

    // [audio] Jumps to value with no glide.
    void snap(float value) noexcept
    {
        current = value;
        target = value;
        step = 0.f;
    }

    bool settled() const noexcept { return current == target; }

private:
    void updateStep() noexcept { step = std::fabs(target - current) / static_cast<float>(steps); }
};

} // namespace Tolvek::Components
