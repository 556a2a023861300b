/*
 * Parameter table for the Amp module: Volume starts at normalized 1, Pan starts at 0.5, and both
 * are automatable.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& AmplifierParameters()
{
    static const ParameterTable table{
        {0, {1.f, &volumeDbConverter(), "Volume", "Vol", "dB", kAutomatable}},
        {1, {0.5f, &bipolarPercentConverter(), "Pan", "Pan", "%", kAutomatable}},
    };
    return table;
}

} // namespace Tolvek::Parameter
