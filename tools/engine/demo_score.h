#pragma once

// The phrase vantle-engine-render plays when no score is given: a detuned saw pad under a
// filter sweep, a lead line, a held chord on the sustain pedal, some delay, a bar of trance
// gate and a little distortion. Written in the score format of tools/engine/score.h.

#include <string_view>

namespace Vantle::Tools
{

inline constexpr std::string_view kDemoScore = R"(# Vantle demo phrase
0 tempo 112

# The patch: two saws an octave apart, three unison voices on Osc1, a resonant ladder low-pass.
0 set Amp.Volume -10
0 set Osc1.Density 3
0 set Osc1.Spread 14
0 set Osc1.Width 80
0 set Osc2.Pitch -12
0 set Osc2.Volume 60
0 set Filter.Type AnlgLP24
0 set Filter.Cutoff 400
0 set Filter.Resonance 30
0 set AmpEnv.Attack 0.03
0 set AmpEnv.Decay 0.6
0 set AmpEnv.Sustain 70
0 set AmpEnv.Release 0.4
0 set Distortion.Active On
0 set Distortion.Amount 12
0 set Distortion.Drive 8
0 set Delay.Active On
0 set Delay.Dry/Wet -45
0 set Delay.FeedBack 35
0 set Delay.L-Rate 1/8D
0 set Delay.R-Rate 1/4
0 set Delay.HiCut 5000

# Chords: Am, F, C, G, one bar each, while the cutoff opens and closes.
0 ramp Filter.Cutoff 400 4000 8
8 ramp Filter.Cutoff 4000 900 8
0 note A2 80 4
0 note E3 70 4
0 note A3 70 4
0 note C4 70 4
4 note F2 80 4
4 note C3 70 4
4 note A3 70 4
4 note C4 70 4
8 note C3 80 4
8 note G3 70 4
8 note C4 70 4
8 note E4 70 4
12 note G2 80 4
12 note D3 70 4
12 note B3 70 4
12 note D4 70 4

# The lead over the last two bars.
8 note E5 100 0.5
8.5 note D5 90 0.5
9 note C5 95 0.5
9.5 note B4 90 0.5
10 note C5 100 1
11 note A4 90 1
12 note B4 100 0.5
12.5 note C5 90 0.5
13 note D5 95 1
14 note G5 100 1.5
15.5 note F#5 90 0.5

# A bar of trance gate in sixteenths on the G chord. It fades in, and goes off inside an open
# step: switched while closed it would jump to the dry level with a click.
12 set Gate.Speed 1/16
12 set Gate.FadeIn 1/16
12 set Gate.Active On
15.625 set Gate.Active Off

# Pedal down: a short final chord rings on until the pedal comes up.
16 sustain on
16 note A2 85 0.5
16 note E3 75 0.5
16 note A3 75 0.5
16 note C4 75 0.5
16 note E5 95 0.5
20 sustain off
)";

} // namespace Vantle::Tools
