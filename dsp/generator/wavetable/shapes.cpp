/*
 * Gives each shape's sine amplitude for harmonic k, the series the table builder sums per octave;
 * harmonic 0 always yields 0, by test for the saws and sine, or because 0 is even for square and
 * triangle.
 */
#include "dsp/generator/wavetable/shapes.h"

#include <numbers>

namespace Tolvek::Dsp::Generator::Wavetable
{

double Sawdown::amplitude(uint32_t harmonic) const noexcept
{
    return harmonic == 0 ? 0.0 : 2.0 / std::numbers::pi / harmonic;
}

double Sawup::amplitude(uint32_t harmonic) const noexcept
{
    return harmonic == 0 ? 0.0 : -2.0 / std::numbers::pi / harmonic;
}

double Sine::amplitude(uint32_t harmonic) const noexcept
{
    return harmonic == 1 ? 1.0 : 0.0;
}

double Square::amplitude(uint32_t harmonic) const noexcept
{
    return (harmonic & 1u) != 0 ? 4.0 / std::numbers::pi / harmonic : 0.0;
}

double Triangle::amplitude(uint32_t harmonic) const noexcept
{
    if ((harmonic & 1u) == 0) return 0.0;
    // k mod 4 picks the sign: k = 3 gives -8 / (9 pi^2).
    const double sign = (harmonic & 3u) == 1 ? 1.0 : -1.0;
    const double k = harmonic;
    return sign * 8.0 / (std::numbers::pi * std::numbers::pi) / (k * k);
}

} // namespace Tolvek::Dsp::Generator::Wavetable
