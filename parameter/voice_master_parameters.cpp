#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& VoiceMasterParameters()
{
    static const ParameterTable table{
        {0, {1.f, &polyphonyConverter(), "Polyphony", "Poly", "Voices", kAutomatable}},
        {1, {0.f, &offOnConverter(), "GlideMode", "GlMod", "", kAutomatable}},
        // The sustain pedal: live performance state, neither automated nor saved.
        {2, {0.f, &offOnConverter(), "Sustain", "Susn", "", kNoFlags}},
    };
    return table;
}

} // namespace Tolvek::Parameter
