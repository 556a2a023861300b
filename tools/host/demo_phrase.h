#pragma once

// The phrase vantle-render plays without a MIDI file: a detuned saw pad in four chords
// under a filter sweep, a lead line over the last two bars, a bar of trance gate, some
// distortion and delay, and a final chord held on the sustain pedal (CC 64, through the
// plug-in's MIDI mapping). The patch is part of the phrase, set at its start.

#include "tools/host/performance.h"

namespace Vantle::Host
{

Performance demoPhrase(double bpm);

} // namespace Vantle::Host
