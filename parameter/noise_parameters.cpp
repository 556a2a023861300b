/*
 * Builds the noise table once; Color's default 0.5 shows as "White", and Active is flagged as a
 * list.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& NoiseParameters()
{
    static const ParameterTable table{
        {0, {1.f, &percentConverter(), "Volume", "Vol", "%", kAutomatable}},
        {1, {0.5f, &noiseColorConverter(), "Color", "Col", "", kAutomatable}},
        {2, {1.f, &offOnConverter(), "Active", "Act", "", kAutomatableList}},
    };
    return table;
}

} // namespace Tolvek::Parameter
