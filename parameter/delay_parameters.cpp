/*
 * Parameter table for the StereoDelay module: mix, feedback, on/off, left and right times, note
 * rates, sync, and low and high cuts.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& DelayParameters()
{
    // Left and right share one converter per pair. Row i becomes tag makeTag(i, 37); for example
    // L-Time is 3 << 16 | 37 = 196645. Rows 3, 4 and 7 are on HiddenParameterList.
    static const ParameterTable table{
        {0, {0.5f, &ratioConverter(), "Dry/Wet", "D/W", "", kAutomatable}},
        {1, {0.5f, &percentConverter(), "FeedBack", "FBa", "%", kAutomatable}},
        {2, {0.f, &offOnConverter(), "Active", "Act", "", kAutomatable}},
        {3, {0.5f, &delayTimeConverter(), "L-Time", "LTi", "ms", kAutomatable}},
        {4, {0.5f, &delayTimeConverter(), "R-Time", "RTi", "ms", kAutomatable}},
        {5, {0.5f, &noteValueConverter(), "L-Rate", "LRt", "Note", kAutomatableList}},
        {6, {0.5f, &noteValueConverter(), "R-Rate", "RRt", "Note", kAutomatableList}},
        {7, {0.f, &offOnConverter(), "Sync", "Syn", "", kAutomatable}},
        {8, {0.f, &loCutConverter(), "LoCut", "LCt", "Hz", kAutomatable}},
        {9, {1.f, &hiCutConverter(), "HiCut", "HCt", "Hz", kAutomatable}},
    };
    return table;
}

} // namespace Tolvek::Parameter
