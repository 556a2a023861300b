/*
 * Turns a module's static parameter table into the per-index setups a component is built from, and
 * stops at the first entry that has no converter.
 */
#include "audiocore/parameter_setup.h"

#include <stdexcept>
#include <string>

namespace Tolvek::AudioCore
{

ParameterSetups makeParameterSetups(const Parameter::ParameterTable& table)
{
    ParameterSetups setups;
    for (const auto& [index, spec] : table)
    {
        // The message names both the index and the parameter so the faulty table entry can be
        // found; any setups built before it are discarded.
        if (!spec.converter)
            throw std::invalid_argument("parameter " + std::to_string(index) + " (" + spec.name +
                                        ") has no converter");
        ParameterSetup setup;
        setup.defaultValue = spec.defaultValue;
        setup.converter =
            std::make_shared<ParameterConverter<Parameter::IConverter>>(spec.converter);
        setup.persistent = (spec.flags & Parameter::Persistent) != 0;
        setups.emplace(index, std::move(setup));
    }
    return setups;
}

} // namespace Tolvek::AudioCore
