/*
 * Parameter table shared by AmpEnv, FilterEnv and ModEnv: attack, decay and release in seconds,
 * sustain, sync, and note-valued copies of the three times.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& EnvelopeParameters()
{
    // An immediately called lambda lets the defaults be computed through the converters; the
    // function-local static runs it once, on the first call.
    static const ParameterTable table = []
    {
        const auto& time = envelopeTimeConverter();
        const auto& note = instantNoteValueConverter();
        // Each note row defaults to the normalized position of plain 0 on its converter.
        const float instant = note.toNormalized(0.f);
        // Attack defaults to plain 0.002 s and Release to 0.005 s, both converted to normalized
        // values.
        return ParameterTable{
            {0, {time.toNormalized(0.002f), &time, "Attack", "Atk", "s", kAutomatable}},
            {1, {time.toNormalized(0.f), &time, "Decay", "Dec", "s", kAutomatable}},
            {2, {1.f, &percentConverter(), "Sustain", "Sus", "%", kAutomatable}},
            {3, {time.toNormalized(0.005f), &time, "Release", "Rel", "s", kAutomatable}},
            {4, {0.f, &offOnConverter(), "Sync", "Syn", "", kAutomatable}},
            {5, {instant, &note, "Attack*", "At*", "Note", kAutomatable}},
            {6, {instant, &note, "Decay*", "De*", "Note", kAutomatable}},
            {7, {instant, &note, "Release*", "Re*", "Note", kAutomatable}},
        };
    }();
    return table;
}

} // namespace Tolvek::Parameter
