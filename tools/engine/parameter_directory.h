#pragma once

// Names for the engine's parameters, so scores and tests can say "Filter.Cutoff" instead of a
// raw tag: module names (Osc1, Filter, Delay, Slot3, ...) mapped to their module ids and
// catalogue tables, parameters found by their catalogue names, and values given as text in
// the parameter's own units or as a list entry ("AnlgLP24", "On", "1/4"). [ui]

#include "parameter/parameter_spec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Vantle::Tools
{

struct ModuleName
{
    std::string_view name;
    int32_t id;
    const Tolvek::Parameter::ParameterTable& (*table)();
};

// Every module of the graph that has parameters: the sixteen instrument modules, the eight
// user slots (Slot1..Slot8) and the fixed routes as Route<id> (Route21 is the editor's
// velocity amount, Route22 the filter envelope amount, Route32 the key tracking of the cutoff).
std::span<const ModuleName> moduleNames();

struct ParameterRef
{
    int32_t tag;
    const Tolvek::Parameter::ParameterSpec* spec;
};

// "Module.Parameter" by name (the parameter's catalogue name, e.g. "Filter.Cutoff",
// "Delay.L-Rate", "Gate.StepL03"), or "<module id>:<index>" by number. Empty when nothing
// matches.
std::optional<ParameterRef> findParameter(std::string_view address);

// The normalized value of a text: for a list parameter one of its entries, otherwise a
// number in the parameter's plain units, clamped to its range. Empty when the text is
// neither.
std::optional<float> normalizedFromText(const Tolvek::Parameter::ParameterSpec& spec,
                                        std::string_view text);

// The normalized value of a plain value, clamped to 0..1.
float normalizedFromPlain(const Tolvek::Parameter::ParameterSpec& spec, float plain) noexcept;

} // namespace Vantle::Tools
