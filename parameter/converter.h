#pragma once

// Conversion between a parameter's normalized value (0..1, what hosts and the
// editor see) and its plain value (Hz, s, dB, %, list index, what DSP uses).
// Instances are immutable, built once at load and shared by every thread:
// the numeric operations run on the audio thread, the text ones on the UI
// thread only.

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
    virtual std::string toString(float plain) const = 0;
    // Empty when the text does not start with a number in float range.
    virtual std::optional<float> fromString(const std::string& text) const = 0;
    // Moves plain by a normalized distance (may be negative), kept in range.
    virtual float addModulation(float plain, float modulation) const noexcept = 0;
    virtual ~IConverter() = default;
};

} // namespace Tolvek::Parameter
