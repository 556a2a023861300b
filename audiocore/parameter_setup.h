#pragma once

// What a component needs to create one live parameter, and how a module's
// static parameter table becomes the setups its component is built from.

#include "audiocore/parameter_converter.h"
#include "parameter/parameter_spec.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Tolvek::AudioCore
{

struct ParameterSetup
{
    float defaultValue = 0.f; // normalized
    std::shared_ptr<IParameterConverter> converter;
    bool persistent = false; // written into the component state
};

using ParameterSetups = std::map<int32_t, ParameterSetup>;

// One setup per table entry with the same index: its default, a fresh
// adapter over the entry's catalogue converter and the persistent flag bit.
// Throws std::invalid_argument for an entry without a converter, so a
// missing converter is reported at build time instead of on the audio
// thread. [ui]
ParameterSetups makeParameterSetups(const Parameter::ParameterTable& table);

} // namespace Tolvek::AudioCore
