#pragma once

// Conversion between a parameter's normalized value (0..1, what hosts and the
// editor see) and its plain value (Hz, s, dB, %, list index, what DSP uses).
// Instances are immutable, built once at load and shared by every thread:
// the numeric operations run on the audio thread, the text ones on the UI
// thread only.

#include "parameter/value_functions.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tolvek::Parameter
{

class IConverter
{
public:
    virtual float toPlain(float normalized) const noexcept = 0;
    // Not clamped: a plain value outside the range maps outside 0..1.
    virtual float toNormalized(float plain) const noexcept = 0;
    // 0 for continuous parameters, otherwise the number of steps.
    virtual int32_t stepCount() const noexcept = 0;
    // True when toPlain neither steps nor rounds, so any plain value in range
    // stands for itself.
    virtual bool isContinuous() const noexcept { return stepCount() == 0; }
    virtual std::string toString(float plain) const = 0;
    // Empty when the text does not start with a number in float range.
    virtual std::optional<float> fromString(const std::string& text) const = 0;
    // Moves plain by a normalized distance (may be negative), kept in range.
    virtual float addModulation(float plain, float modulation) const noexcept = 0;
    virtual ~IConverter() = default;
};

// Common part of every converter: a plain range [minimum, maximum] whose ends
// are rounded to the N decimals the value text shows. minimum may exceed
// maximum; the mapping then runs downwards and range() is negative.
template <int N>
class Converter : public IConverter
{
public:
    static_assert(N >= 0 && N <= 3, "converters show 0 to 3 decimals");
    static constexpr int kDecimals = N;

    Converter(float minimum, float maximum) noexcept
        : min(roundToDecimals<N>(minimum))
        , max(roundToDecimals<N>(maximum))
        , span(max - min)
    {
    }

    float minimum() const noexcept { return min; }
    float maximum() const noexcept { return max; }
    float range() const noexcept { return span; }

    // Plain distance covered by a normalized distance (odd: negative input
    // gives the mirrored negative distance).
    virtual float scale(float normalizedDistance) const noexcept = 0;

    float toPlain(float normalized) const noexcept override
    {
        return scale(clamp01(normalized)) + min;
    }

    int32_t stepCount() const noexcept override { return 0; }

    std::string toString(float plain) const override { return formatValue(plain, N); }

    std::optional<float> fromString(const std::string& text) const override
    {
        return parseValue(text);
    }

    // Clamped between the two range ends whichever way the range runs, so a
    // downward range (minimum > maximum) still follows the modulation.
    float addModulation(float plain, float modulation) const noexcept override
    {
        const float moved = plain + scale(modulation);
        return min <= max ? clamp(moved, min, max) : clamp(moved, max, min);
    }

private:
    float min;
    float max;
    float span;
};

} // namespace Tolvek::Parameter
