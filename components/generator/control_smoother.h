#pragma once

// One-pole smoothing of a control value, stepped once per run (at most 64 voice samples), so
// a jump settles over a few dozen runs instead of clicking. A note-on jumps it by writing
// value directly.

#include "dsp/scalar_math.h"

namespace Tolvek::Components::Generator
{

struct ControlSmoother
{
    float keep;  // share of the old value kept per step
    float take;  // share of the target taken per step; keep + take = 1
    float value; // the smoothed value

    // [audio] One step toward target, taken only while the two differ (NaN never does).
    void follow(float target) noexcept
    {
        if (Dsp::differs(target, value)) value = keep * value + take * target;
    }
};

} // namespace Tolvek::Components::Generator
