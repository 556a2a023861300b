#pragma once

// The process-wide converter instances. Every table row and every direct user
// (processors, note expressions) that names one configuration shares the one
// instance returned here. Each is built on its first call (thread-safe) and
// never changes afterwards, so the audio thread may call them freely once the
// tables exist.

#include "parameter/dezibel.h"
#include "parameter/exponential.h"
#include "parameter/linear.h"
#include "parameter/noise_color.h"
#include "parameter/ratio.h"
#include "parameter/string_list.h"

namespace Tolvek::Parameter
{

// Linear
const Linear<0>& detuneConverter();         // -100..100 ct
const Linear<0>& pitchConverter();          // -48..48 st
const Linear<0>& polyphonyConverter();      // 1..16 voices
const Linear<0>& pitchBendRangeConverter(); // 1..64 st
const Linear<0>& stepLengthConverter();     // 2..32 steps
const Linear<1>& percentConverter();        // 0..100 %, also note expression "Custom"
const Linear<1>& bipolarPercentConverter(); // -100..100 %
const Linear<1>& oscSyncConverter();        // 0..48 st, used directly by the oscillator
const Linear<1>& pulseWidthConverter();     // 50..99 %
const Linear<1>& delayTimeConverter();      // 1..1500 ms
const Linear<1>& tuningConverter();         // -120..120, note expression "Tuning" only
const Linear<2>& densityConverter();        // 1..9 unison voices
const Linear<3>& glideTimeConverter();      // 0.001..1 s

// Exponential
const Exponential<1>& cutoffConverter();       // 20..22050 Hz, used directly by the filter
const Exponential<1>& loCutConverter();        // 20..1000 Hz
const Exponential<1>& hiCutConverter();        // 1000..22050 Hz
const Exponential<2>& spreadConverter();       // 0..200 ct
const Exponential<2>& lfoRateConverter();      // 0.01..30 Hz
const Exponential<3>& envelopeTimeConverter(); // 0..32 s
const Exponential<3>& contourConverter();      // 4 s down to 0.001 s

// Others
const Dezibel<1>& volumeDbConverter();   // -96..0 dB, used directly by the amplifier
const Ratio& ratioConverter();           // -100..100
const NoiseColor& noiseColorConverter(); // -100 (Blue)..100 (Pink)

// Lists
const StringList<2, 0>& offOnConverter();
const StringList<2, 0>& monoStereoConverter();
const StringList<3, 0>& lfoSyncModeConverter();
const StringList<4, 0>& oscWaveConverter();
const StringList<6, 0>& lfoWaveConverter();
const StringList<9, 0>& fadeValueConverter();
const StringList<14, 0>& modSourceConverter();
const StringList<15, 0>& filterTypeConverter();
const StringList<21, 0>& noteValueConverter();
const StringList<21, 1>& reversedNoteValueConverter(); // index 0 is "4", 20 is "1/64T"
const StringList<22, 0>& instantNoteValueConverter();
const StringList<24, 0>& stepSpeedConverter();
const StringList<33, 0>& modTargetConverter();

} // namespace Tolvek::Parameter
