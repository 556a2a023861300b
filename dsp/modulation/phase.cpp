/*
 * Advances a caller-owned phase by n steps of the mode's increment, or in project sync sets it
 * from the host position, and reports when a cycle ends.
 */
#include "dsp/modulation/phase.h"

#include <cmath>

namespace Tolvek::Dsp::Modulation
{

void Phase::setProjectTime(double ppq) noexcept
{
    // A cycle is 4 noteLen quarter notes: with 1/32, position 10.3 becomes 0.05, which at the
    // default 8 cycles per quarter gives phase 0.4.
    projectQuarters =
        static_cast<float>(std::fmod(ppq, static_cast<double>(noteLenWholeNotes) * 4.0));
}

bool Phase::advance(float& phase, int32_t n) noexcept
{
    if (currentMode == ProjectSync)
    {
        const float next = projectQuarters * cyclesPerUnit;
        const bool wrapped = phase > next;
        phase = next;
        return wrapped;
    }
    phase += static_cast<float>(n) * increment();
    if (phase >= 1.f)
    {
        phase = std::fmod(phase, 1.f);
        return true;
    }
    return false;
}

bool Phase::advanceOneShot(float& phase, int32_t n) noexcept
{
    if (phase >= 1.f) return true;
    if (currentMode == ProjectSync)
    {
        const float next = projectQuarters * cyclesPerUnit;
        if (next < phase)
        {
            phase = 1.f;
            return true;
        }
        phase = next;
        return false;
    }
    phase += static_cast<float>(n) * increment();
    if (phase >= 1.f)
    {
        phase = 1.f;
        return true;
    }
    return false;
}

} // namespace Tolvek::Dsp::Modulation
