#pragma once

// One live parameter of a module. Module processors read normalized and
// plain directly on the audio thread; the parameter router writes them there
// and state loading on the UI thread. Each value is one float, written and
// read whole, so no lock is needed.

#include "audiocore/parameter_setup.h"

namespace Tolvek::AudioCore
{

class ComponentParameter
{
public:
    // Starts exactly at the default, even where the converter would quantise
    // it; the first reset or setNormalized quantises. Throws
    // std::invalid_argument when the setup has no converter. [ui]
    explicit ComponentParameter(ParameterSetup parameterSetup);

    void reset() noexcept { setNormalized(setup.defaultValue); }

    // Clamps to 0..1, then stores the normalized value the resulting plain
    // value maps back to, so both stay consistent and quantised. NaN is
    // ignored. [audio]
    void setNormalized(float value) noexcept;

    // Plain value through the converter and back; the normalized value is
    // not clamped on this path. A continuous parameter keeps an in-range
    // value bit for bit, so a saved state loads back exactly. Non-finite
    // values are ignored. [audio]
    void setPlain(float value) noexcept;

    // A plain value moved by a normalized modulation amount, kept in range
    // by the converter. [audio]
    float addModulation(float value, float modulation) const noexcept
    {
        return setup.converter->addModulation(value, modulation);
    }

    float normalized = 0.f;
    float plain = 0.f;
    ParameterSetup setup;
};

} // namespace Tolvek::AudioCore
