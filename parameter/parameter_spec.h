#pragma once

// One row of a module's parameter table: everything the engine and the
// controller need to create the parameter.

#include "parameter/converter.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Tolvek::Parameter
{

enum ParameterFlags : int32_t
{
    Persistent = 1,  // written into the component state
    CanAutomate = 2, // host parameter gets kCanAutomate
    IsList = 4,      // host parameter gets kIsList
};

// The only combinations the catalogue uses.
inline constexpr int32_t kNoFlags = 0;
inline constexpr int32_t kAutomatable = Persistent | CanAutomate;              // 3
inline constexpr int32_t kAutomatableList = Persistent | CanAutomate | IsList; // 7

// One row of a module's parameter table.
struct ParameterSpec
{
    ParameterSpec(float defaultNorm, const IConverter* conv, std::string title,
                  std::string shortTitle, std::string unitText, int32_t flagBits)
        : converter(conv)
        , name(std::move(title))
        , shortName(std::move(shortTitle))
        , units(std::move(unitText))
        , flags(flagBits)
        , defaultValue(defaultNorm)
    {
    }

    const IConverter* converter; // process-wide instance, not owned
    std::string name;
    std::string shortName;
    std::string units;
    int32_t flags;
    float defaultValue; // normalized
};

// Keys run 0..n-1 without gaps; components index their parameters by them.
using ParameterTable = std::map<int32_t, ParameterSpec>;

} // namespace Tolvek::Parameter
