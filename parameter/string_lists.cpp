/*
 * Holds the display texts of every list parameter as function-local static arrays, each built on
 * its first call and returned by reference. A text's position is the plain value that selects it,
 * so reordering or inserting texts changes which text an existing value picks.
 * InstantNoteValueList is the only list built from another list.
 */
#include "parameter/string_lists.h"

#include <algorithm>

namespace Tolvek::Parameter
{

const TextList<2>& OffOnList()
{
    // Index 0 is "Off": rows defaulting to 0 start off, rows defaulting to 1 start on.
    static const TextList<2> list{"Off", "On"};
    return list;
}

const TextList<2>& MonoStereoList()
{
    static const TextList<2> list{"Mono", "Stereo"};
    return list;
}

const TextList<21>& NoteValueList()
{
    // The braced texts must match the size 21; fewer would leave the trailing entries empty, and
    // more would not compile.
    static const TextList<21> list{"1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D",
                                   "1/16",  "1/8T", "1/16D", "1/8",   "1/4T", "1/8D",  "1/4",
                                   "1/2T",  "1/4D", "1/2",   "1/2D",  "1",    "2",     "4"};
    return list;
}

const TextList<22>& InstantNoteValueList()
{
    // The lambda runs once, on the first call, and builds NoteValueList first if it does not exist
    // yet.
    static const TextList<22> list = []
    {
        TextList<22> texts;
        texts.front() = "Instant";
        // Copies the 21 note texts into indices 1..21, so "1/64T" lands at 1 and "4" at 21. Both
        // calls return the same static array, so begin and end belong to one range.
        std::copy(NoteValueList().begin(), NoteValueList().end(), texts.begin() + 1);
        return texts;
    }();
    return list;
}

const TextList<9>& FadeValueList()
{
    // Nine texts, starting with "Instant"; the TGate FadeIn and Delay rows default to its first
    // entry.
    static const TextList<9> list{"Instant", "1/16", "1/8", "1/4", "1/2", "1", "2", "3", "4"};
    return list;
}

const TextList<15>& FilterTypeList()
{
    static const TextList<15> list{"---",      "LP12",     "LP24",     "HP12",     "HP24",
                                   "BP6",      "BP12",     "BS6",      "BS12",     "CombSym",
                                   "CombAsym", "AnlgLP12", "AnlgLP24", "AnlgHP12", "AnlgBP"};
    return list;
}

const TextList<24>& StepSpeedList()
{
    // Eight straight, eight triplet and eight dotted values; index 2, "1/32", is the TGate Speed
    // default.
    static const TextList<24> list{"1/128", "1/64",  "1/32",   "1/16",  "1/8",    "1/4",
                                   "1/2",   "1",     "1/128T", "1/64T", "1/32T",  "1/16T",
                                   "1/8T",  "1/4T",  "1/2T",   "1T",    "1/128D", "1/64D",
                                   "1/32D", "1/16D", "1/8D",   "1/4D",  "1/2D",   "1D"};
    return list;
}

const TextList<14>& ModSourceList()
{
    static const TextList<14> list{"---",      "KeyTrack",   "Velocity",     "PitchBend",
                                   "ModWheel", "AfterTouch", "PolyPressure", "NoteExprCustom",
                                   "AmpEnv",   "FilterEnv",  "ModEnv",       "Lfo1",
                                   "Lfo2",     "Constant1"};
    return list;
}

const TextList<33>& ModTargetList()
{
    // "---" plus 32 targets, matching StringList<33, 0> in modTargetConverter.
    static const TextList<33> list{
        "---",         "Osc1.Pitch",    "Osc1.Width",   "Osc1.Density",  "Osc1.Spread",
        "Osc2.Pitch",  "Osc2.Width",    "Osc2.Density", "Osc2.Spread",   "Osc2.Sync",
        "Noise.Color", "Filter.Cutoff", "Filter.Reso",  "Filter.EnvAmt", "Filter.KeyTrk",
        "Lfo1.Speed",  "Lfo2.Speed",    "Lfo1.Speed*",  "Lfo2.Speed*",   "Slot1.Depth",
        "Slot2.Depth", "Slot3.Depth",   "Slot4.Depth",  "Slot5.Depth",   "Slot6.Depth",
        "Slot7.Depth", "Slot8.Depth",   "Mixer.O1:O2",  "Mixer.O1+O2",   "Mixer.Noise",
        "Amp.Volume",  "Amp.Pan",       "Amp.VelAmt"};
    return list;
}

const TextList<3>& LfoSyncModeList()
{
    static const TextList<3> list{"Hz", "BPM", "PPQ"};
    return list;
}

const TextList<6>& LfoWaveList()
{
    static const TextList<6> list{"Sine", "Triangle", "Square", "Ramp", "Saw", "S&H"};
    return list;
}

const TextList<4>& OscWaveList()
{
    // Index 0, "Saw", is the oscillator Wave default.
    static const TextList<4> list{"Saw", "Square", "Sine", "Triangle"};
    return list;
}

} // namespace Tolvek::Parameter
