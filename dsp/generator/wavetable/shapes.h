#pragma once

// The five wavetable shapes, each defined by the sine amplitudes of its harmonics.

#include "dsp/generator/wavetable/wt_base.h"

#include <cstdint>

namespace Tolvek::Dsp::Generator::Wavetable
{

// Index of a shape in a table set.
enum class ShapeIndex : int32_t
{
    Sawdown = 0,
    Sawup = 1,
    Sine = 2,
    Square = 3,
    Triangle = 4,
};

inline constexpr int32_t kShapeCount = 5;

// Falling ramp from +1 to -1: (2/pi) / k for every k.
class Sawdown final : public WtBase
{
public:
    explicit Sawdown(float fs) noexcept
        : WtBase(fs)
    {
    }
    double amplitude(uint32_t harmonic) const noexcept override;
};

// Rising ramp from -1 to +1: -(2/pi) / k for every k.
class Sawup final : public WtBase
{
public:
    explicit Sawup(float fs) noexcept
        : WtBase(fs)
    {
    }
    double amplitude(uint32_t harmonic) const noexcept override;
};

// The fundamental alone, in every octave.
class Sine final : public WtBase
{
public:
    explicit Sine(float fs) noexcept
        : WtBase(fs)
    {
    }
    double amplitude(uint32_t harmonic) const noexcept override;
};

// +1 for the first half cycle, -1 for the second: (4/pi) / k for odd k.
class Square final : public WtBase
{
public:
    explicit Square(float fs) noexcept
        : WtBase(fs)
    {
    }
    double amplitude(uint32_t harmonic) const noexcept override;
};

// Starts at 0 rising to +1 at a quarter cycle: (8/pi^2) s / k^2 for odd k, s = +1 for
// k mod 4 = 1 and -1 for k mod 4 = 3.
class Triangle final : public WtBase
{
public:
    explicit Triangle(float fs) noexcept
        : WtBase(fs)
    {
    }
    double amplitude(uint32_t harmonic) const noexcept override;
};

} // namespace Tolvek::Dsp::Generator::Wavetable
