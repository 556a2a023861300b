/*
 * Builds the oscillator table once and returns it by reference; edit_controller registers it for
 * both Osc1 and Osc2. Keys 0..14 run without gaps. Defaults are normalized, so 0.5 sits at the
 * centre of Detune's and Pitch's symmetric ranges.
 */
#include "parameter/module_tables.h"
#include "parameter/shared_converters.h"

namespace Tolvek::Parameter
{

const ParameterTable& MultiOscParameters()
{
    // An immediately invoked lambda lets the rows share one local pointer; as a function-local
    // static it runs once, thread-safely, on the first call.
    static const ParameterTable table = []
    {
        // Shared by Trigger, Sync Mode, the three unused rows and Active.
        const auto* offOn = &offOnConverter();
        return ParameterTable{
            {0, {0.5f, &detuneConverter(), "Detune", "Dtn", "ct", kAutomatable}},
            {1, {0.5f, &pitchConverter(), "Pitch", "Pit", "st", kAutomatable}},
            {2, {1.f, &percentConverter(), "Volume", "Vol", "%", kAutomatable}},
            {3, {0.f, &oscWaveConverter(), "Wave", "Wav", "", kAutomatableList}},
            {4, {0.f, offOn, "Trigger", "Trg", "", kAutomatable}},
            {5, {0.f, &densityConverter(), "Density", "Dns", "phs", kAutomatable}},
            {6, {0.f, &spreadConverter(), "Spread", "Spr", "ct", kAutomatable}},
            {7, {0.f, &percentConverter(), "Width", "Wid", "%", kAutomatable}},
            {8, {0.f, &oscSyncConverter(), "Sync", "Syn", "st", kAutomatable}},
            {9, {0.f, offOn, "Sync Mode", "SMo", "", kAutomatable}},
            {10, {0.f, &pulseWidthConverter(), "Pulse Width", "PW", "%", kAutomatable}},
            // Kept so tags and saved states of later rows stay where they are.
            {11, {1.f, offOn, "Unused", "UU", "", kNoFlags}},
            {12, {1.f, offOn, "Unused", "UU", "", kNoFlags}},
            {13, {1.f, offOn, "Unused", "UU", "", kNoFlags}},
            {14, {1.f, offOn, "Active", "Act", "", kAutomatable}},
        };
    }();
    return table;
}

} // namespace Tolvek::Parameter
