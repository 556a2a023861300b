/*
 * Parameter table for the Mixer module: the oscillator ratio starts at 0.5, the oscillator sum at
 * 1, and noise at 0.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& MixerParameters()
{
    // The Mixer is module 10, so O1:O2 gets tag makeTag(0, 10), which is 10.
    static const ParameterTable table{
        {0, {0.5f, &ratioConverter(), "O1:O2", "1:2", "", kAutomatable}},
        {1, {1.f, &percentConverter(), "O1+O2", "1+2", "%", kAutomatable}},
        {2, {0.f, &percentConverter(), "Noise", "Noi", "%", kAutomatable}},
    };
    return table;
}

} // namespace Tolvek::Parameter
