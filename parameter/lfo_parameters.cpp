/*
 * Parameter table shared by Lfo1 and Lfo2: rate, wave, phase, sync mode, note-valued rate, trigger
 * and sync.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& LfoParameters()
{
    // Phase reuses percentConverter under a degree label. Rows 2 and 3 are hidden for both
    // modules, as makeTag(2, 7), makeTag(3, 11) and the like.
    static const ParameterTable table{
        {0, {0.5f, &lfoRateConverter(), "Rate", "Rt", "Hz", kAutomatable}},
        {1, {0.f, &lfoWaveConverter(), "Wave", "Wav", "", kAutomatableList}},
        {2, {0.f, &percentConverter(), "Phase", "Ph", "°", kAutomatable}},
        {3, {0.f, &lfoSyncModeConverter(), "SyncMode", "SynMo", "", kAutomatable}},
        {4, {0.f, &reversedNoteValueConverter(), "Rate*", "Rt*", "Note", kAutomatable}},
        {5, {0.f, &offOnConverter(), "Trigger", "Trg", "", kAutomatable}},
        {6, {0.f, &offOnConverter(), "Sync", "Syn", "", kAutomatable}},
    };
    return table;
}

} // namespace Tolvek::Parameter
