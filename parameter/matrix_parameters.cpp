/*
 * Parameter table for the ModMatrix module: pitch bend, mod wheel, bend range, aftertouch, glide
 * time and an auxiliary input.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& MatrixParameters()
{
    // Built by a lambda so that the bend range default can be taken through its converter, where
    // plain 2 becomes a normalized value.
    static const ParameterTable table = []
    {
        const auto& bendRange = pitchBendRangeConverter();
        const auto& glide = glideTimeConverter();
        // AuxIn reuses the glide converter but has kNoFlags, and its tag, makeTag(5, 9), is also
        // on the hidden list.
        return ParameterTable{
            {0, {0.5f, &bipolarPercentConverter(), "PitchBend", "PB", "%", kAutomatable}},
            {1, {0.5f, &percentConverter(), "ModWheel", "MW", "", kAutomatable}},
            {2, {bendRange.toNormalized(2.f), &bendRange, "PBendRange", "PBR", "st", kAutomatable}},
            {3, {0.f, &percentConverter(), "AfterTouch", "AT", "", kAutomatable}},
            {4, {0.f, &glide, "GlideTime", "GTi", "s", kAutomatable}},
            {5, {0.f, &glide, "AuxIn", "Aux", "", kNoFlags}},
        };
    }();
    return table;
}

} // namespace Tolvek::Parameter
