/*
 * Parameter table for the Filter module: cutoff starts at normalized 1, resonance at 0, and the
 * filter type at the first position.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& FilterParameters()
{
    // Type carries kAutomatableList where the other rows carry kAutomatable.
    static const ParameterTable table{
        {0, {1.f, &cutoffConverter(), "Cutoff", "COf", "Hz", kAutomatable}},
        {1, {0.f, &percentConverter(), "Resonance", "Res", "%", kAutomatable}},
        {2, {0.f, &filterTypeConverter(), "Type", "Typ", "", kAutomatableList}},
    };
    return table;
}

} // namespace Tolvek::Parameter
