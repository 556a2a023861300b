/*
 * Parameter table for the Distortion module: Amount, Drive and Active, each starting at normalized
 * 0.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& DistortionParameters()
{
    // Drive's tag, makeTag(1, 36), is on the hidden list, so the host never sees it.
    static const ParameterTable table{
        {0, {0.f, &percentConverter(), "Amount", "Amt", "%", kAutomatable}},
        {1, {0.f, &percentConverter(), "Drive", "Drv", "%", kAutomatable}},
        {2, {0.f, &offOnConverter(), "Active", "Act", "", kAutomatable}},
    };
    return table;
}

} // namespace Tolvek::Parameter
