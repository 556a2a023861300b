#include "audiocore/component_parameter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvek::AudioCore
{

namespace
{

// Whether value lies between the plain values of normalized 0 and 1, whichever
// way the range runs.
bool inRange(const IParameterConverter& converter, float value) noexcept
{
    const float a = converter.toPlain(0.f);
    const float b = converter.toPlain(1.f);
    return a <= b ? value >= a && value <= b : value >= b && value <= a;
}

} // namespace

ComponentParameter::ComponentParameter(ParameterSetup parameterSetup)
    : setup(std::move(parameterSetup))
{
    if (!setup.converter) throw std::invalid_argument("ComponentParameter: no converter");
    normalized = setup.defaultValue;
    plain = setup.converter->toPlain(normalized);
}

void ComponentParameter::setNormalized(float value) noexcept
{
    // A NaN would pass both clamps and then poison every signal that reads
    // the parameter.
    if (std::isnan(value)) return;
    const float clamped = std::max(std::min(value, 1.f), 0.f);
    // Readers on the audio thread see each field written once, never the
    // unquantised value in between.
    const float newPlain = setup.converter->toPlain(clamped);
    plain = newPlain;
    normalized = setup.converter->toNormalized(newPlain);
}

void ComponentParameter::setPlain(float value) noexcept
{
    if (!std::isfinite(value)) return;
    const IParameterConverter& converter = *setup.converter;
    const float newNormalized = converter.toNormalized(value);
    // In float the trip back through an exponential or decibel curve lands
    // an ulp or more away, and every save and reload would walk the value
    // further; a continuous parameter takes any value in its range as it is.
    const float newPlain = converter.isContinuous() && inRange(converter, value)
                               ? value
                               : converter.toPlain(newNormalized);
    normalized = newNormalized;
    plain = newPlain;
}

} // namespace Tolvek::AudioCore
