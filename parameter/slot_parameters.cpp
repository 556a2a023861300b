#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& SlotParameters()
{
    static const ParameterTable table = []
    {
        const auto& note = instantNoteValueConverter();
        return ParameterTable{
            {0, {0.5f, &bipolarPercentConverter(), "Depth", "Dpt", "%", kAutomatable}},
            {1, {0.f, &modSourceConverter(), "Source", "Src", "", kAutomatableList}},
            {2, {0.f, &modTargetConverter(), "Target", "Tgt", "", kAutomatableList}},
            // On by default: a slot acts as soon as source and target are set.
            {3, {1.f, &offOnConverter(), "Active", "Act", "", kAutomatable}},
            {4, {note.toNormalized(0.f), &note, "Sync", "Syn", "Note", kAutomatableList}},
        };
    }();
    return table;
}

} // namespace Tolvek::Parameter
