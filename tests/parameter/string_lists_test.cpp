#include "parameter/string_lists.h"

#include <gtest/gtest.h>

namespace Tolvek::Parameter
{
namespace
{

template <std::size_t K>
std::string joined(const std::array<std::string, K>& list)
{
    std::string text;
    for (const std::string& entry : list)
        text += (text.empty() ? "" : "|") + entry;
    return text;
}

// The texts are what the host and the editor show and what users pick from;
// each list is compared whole, in order.
TEST(StringLists, HoldEveryTextInOrder)
{
    struct Case
    {
        const char* name;
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {"OffOn", joined(OffOnList()), "Off|On"},
        {"MonoStereo", joined(MonoStereoList()), "Mono|Stereo"},
        {"NoteValue", joined(NoteValueList()),
         "1/64T|1/64|1/32T|1/64D|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|1/2T|1/4D|"
         "1/2|1/2D|1|2|4"},
        {"InstantNoteValue", joined(InstantNoteValueList()),
         "Instant|1/64T|1/64|1/32T|1/64D|1/32|1/16T|1/32D|1/16|1/8T|1/16D|1/8|1/4T|1/8D|1/4|"
         "1/2T|1/4D|1/2|1/2D|1|2|4"},
        {"FadeValue", joined(FadeValueList()), "Instant|1/16|1/8|1/4|1/2|1|2|3|4"},
        {"FilterType", joined(FilterTypeList()),
         "---|LP12|LP24|HP12|HP24|BP6|BP12|BS6|BS12|CombSym|CombAsym|AnlgLP12|AnlgLP24|"
         "AnlgHP12|AnlgBP"},
        {"StepSpeed", joined(StepSpeedList()),
         "1/128|1/64|1/32|1/16|1/8|1/4|1/2|1|1/128T|1/64T|1/32T|1/16T|1/8T|1/4T|1/2T|1T|"
         "1/128D|1/64D|1/32D|1/16D|1/8D|1/4D|1/2D|1D"},
        {"ModSource", joined(ModSourceList()),
         "---|KeyTrack|Velocity|PitchBend|ModWheel|AfterTouch|PolyPressure|NoteExprCustom|"
         "AmpEnv|FilterEnv|ModEnv|Lfo1|Lfo2|Constant1"},
        {"ModTarget", joined(ModTargetList()),
         "---|Osc1.Pitch|Osc1.Width|Osc1.Density|Osc1.Spread|Osc2.Pitch|Osc2.Width|"
         "Osc2.Density|Osc2.Spread|Osc2.Sync|Noise.Color|Filter.Cutoff|Filter.Reso|"
         "Filter.EnvAmt|Filter.KeyTrk|Lfo1.Speed|Lfo2.Speed|Lfo1.Speed*|Lfo2.Speed*|"
         "Slot1.Depth|Slot2.Depth|Slot3.Depth|Slot4.Depth|Slot5.Depth|Slot6.Depth|Slot7.Depth|"
         "Slot8.Depth|Mixer.O1:O2|Mixer.O1+O2|Mixer.Noise|Amp.Volume|Amp.Pan|Amp.VelAmt"},
        {"LfoSyncMode", joined(LfoSyncModeList()), "Hz|BPM|PPQ"},
        {"LfoWave", joined(LfoWaveList()), "Sine|Triangle|Square|Ramp|Saw|S&H"},
        {"OscWave", joined(OscWaveList()), "Saw|Square|Sine|Triangle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST(StringLists, AreBuiltOnceAndShared)
{
    EXPECT_EQ(&OffOnList(), &OffOnList());
    EXPECT_EQ(&InstantNoteValueList(), &InstantNoteValueList());
}

} // namespace
} // namespace Tolvek::Parameter
