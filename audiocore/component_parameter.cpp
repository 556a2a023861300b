#include "audiocore/component_parameter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tolvek::AudioCore
{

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
    const float newNormalized = setup.converter->toNormalized(value);
    normalized = newNormalized;
    plain = setup.converter->toPlain(newNormalized);
}

} // namespace Tolvek::AudioCore
