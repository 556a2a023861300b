#include "parameter/module_tables.h"

#include "parameter/shared_converters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tolvek::Parameter
{
namespace
{

// One expected row: texts, flags, normalized default, the plain value it
// gives, and for list rows the text of that plain value.
struct Row
{
    int32_t index;
    const char* name;
    const char* shortName;
    const char* units;
    int32_t flags;
    float defaultNorm;
    float defaultPlain;
    const IConverter* converter;
    const char* listText = nullptr;
};

void expectTable(const ParameterTable& table, const std::vector<Row>& rows)
{
    ASSERT_EQ(table.size(), rows.size());
    auto it = table.begin();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.index) + " " + row.name);
        const auto& [index, spec] = *it++;
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(spec.name, row.name);
        EXPECT_EQ(spec.shortName, row.shortName);
        EXPECT_EQ(spec.units, row.units);
        EXPECT_EQ(spec.flags, row.flags);
        EXPECT_EQ(spec.converter, row.converter);
        EXPECT_NEAR(spec.defaultValue, row.defaultNorm, 1e-6f);
        ASSERT_NE(spec.converter, nullptr);
        const float plain = spec.converter->toPlain(spec.defaultValue);
        EXPECT_NEAR(plain, row.defaultPlain, 1e-5f * std::max(1.f, std::abs(row.defaultPlain)));
        if (row.listText)
        {
            EXPECT_EQ(spec.converter->toString(plain), row.listText);
        }
    }
}

TEST(ModuleTables, MultiOsc)
{
    const IConverter* offOn = &offOnConverter();
    expectTable(MultiOscParameters(),
                {
                    {0, "Detune", "Dtn", "ct", 3, 0.5f, 0.f, &detuneConverter()},
                    {1, "Pitch", "Pit", "st", 3, 0.5f, 0.f, &pitchConverter()},
                    {2, "Volume", "Vol", "%", 3, 1.f, 100.f, &percentConverter()},
                    {3, "Wave", "Wav", "", 7, 0.f, 0.f, &oscWaveConverter(), "Saw"},
                    {4, "Trigger", "Trg", "", 3, 0.f, 0.f, offOn, "Off"},
                    {5, "Density", "Dns", "phs", 3, 0.f, 1.f, &densityConverter()},
                    {6, "Spread", "Spr", "ct", 3, 0.f, 0.f, &spreadConverter()},
                    {7, "Width", "Wid", "%", 3, 0.f, 0.f, &percentConverter()},
                    {8, "Sync", "Syn", "st", 3, 0.f, 0.f, &oscSyncConverter()},
                    {9, "Sync Mode", "SMo", "", 3, 0.f, 0.f, offOn, "Off"},
                    {10, "Pulse Width", "PW", "%", 3, 0.f, 50.f, &pulseWidthConverter()},
                    {11, "Unused", "UU", "", 0, 1.f, 1.f, offOn, "On"},
                    {12, "Unused", "UU", "", 0, 1.f, 1.f, offOn, "On"},
                    {13, "Unused", "UU", "", 0, 1.f, 1.f, offOn, "On"},
                    {14, "Active", "Act", "", 3, 1.f, 1.f, offOn, "On"},
                });
    // Pulse width stops short of a vanishing pulse.
    EXPECT_FLOAT_EQ(MultiOscParameters().at(10).converter->toPlain(1.f), 99.f);
}

TEST(ModuleTables, Noise)
{
    expectTable(NoiseParameters(),
                {
                    {0, "Volume", "Vol", "%", 3, 1.f, 100.f, &percentConverter()},
                    {1, "Color", "Col", "", 3, 0.5f, 0.f, &noiseColorConverter(), "White"},
                    {2, "Active", "Act", "", 7, 1.f, 1.f, &offOnConverter(), "On"},
                });
}

TEST(ModuleTables, Mixer)
{
    expectTable(MixerParameters(),
                {
                    {0, "O1:O2", "1:2", "", 3, 0.5f, 0.f, &ratioConverter(), "50:50"},
                    {1, "O1+O2", "1+2", "%", 3, 1.f, 100.f, &percentConverter()},
                    {2, "Noise", "Noi", "%", 3, 0.f, 0.f, &percentConverter()},
                });
}

TEST(ModuleTables, Filter)
{
    expectTable(FilterParameters(),
                {
                    {0, "Cutoff", "COf", "Hz", 3, 1.f, 22050.f, &cutoffConverter()},
                    {1, "Resonance", "Res", "%", 3, 0.f, 0.f, &percentConverter()},
                    {2, "Type", "Typ", "", 7, 0.f, 0.f, &filterTypeConverter(), "---"},
                });
}

TEST(ModuleTables, Amplifier)
{
    expectTable(AmplifierParameters(),
                {
                    {0, "Volume", "Vol", "dB", 3, 1.f, 0.f, &volumeDbConverter(), "0.0"},
                    {1, "Pan", "Pan", "%", 3, 0.5f, 0.f, &bipolarPercentConverter()},
                });
}

TEST(ModuleTables, Envelope)
{
    const IConverter* time = &envelopeTimeConverter();
    const IConverter* note = &instantNoteValueConverter();
    expectTable(EnvelopeParameters(),
                {
                    {0, "Attack", "Atk", "s", 3, 0.0019338741f, 0.002f, time},
                    {1, "Decay", "Dec", "s", 3, 0.f, 0.f, time},
                    {2, "Sustain", "Sus", "%", 3, 1.f, 100.f, &percentConverter()},
                    {3, "Release", "Rel", "s", 3, 0.004821151f, 0.005f, time},
                    {4, "Sync", "Syn", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                    {5, "Attack*", "At*", "Note", 3, 0.f, 0.f, note, "Instant"},
                    {6, "Decay*", "De*", "Note", 3, 0.f, 0.f, note, "Instant"},
                    {7, "Release*", "Re*", "Note", 3, 0.f, 0.f, note, "Instant"},
                });
}

TEST(ModuleTables, Lfo)
{
    expectTable(LfoParameters(),
                {
                    {0, "Rate", "Rt", "Hz", 3, 0.5f, 1.f, &lfoRateConverter()},
                    {1, "Wave", "Wav", "", 7, 0.f, 0.f, &lfoWaveConverter(), "Sine"},
                    {2, "Phase", "Ph", "°", 3, 0.f, 0.f, &percentConverter()},
                    {3, "SyncMode", "SynMo", "", 3, 0.f, 0.f, &lfoSyncModeConverter(), "Hz"},
                    {4, "Rate*", "Rt*", "Note", 3, 0.f, 0.f, &reversedNoteValueConverter(), "4"},
                    {5, "Trigger", "Trg", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                    {6, "Sync", "Syn", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                });
}

TEST(ModuleTables, Matrix)
{
    expectTable(MatrixParameters(),
                {
                    {0, "PitchBend", "PB", "%", 3, 0.5f, 0.f, &bipolarPercentConverter()},
                    {1, "ModWheel", "MW", "", 3, 0.5f, 50.f, &percentConverter()},
                    {2, "PBendRange", "PBR", "st", 3, 1.f / 63.f, 2.f, &pitchBendRangeConverter()},
                    {3, "AfterTouch", "AT", "", 3, 0.f, 0.f, &percentConverter()},
                    {4, "GlideTime", "GTi", "s", 3, 0.f, 0.001f, &glideTimeConverter()},
                    {5, "AuxIn", "Aux", "", 0, 0.f, 0.001f, &glideTimeConverter()},
                });
}

TEST(ModuleTables, Slot)
{
    expectTable(
        SlotParameters(),
        {
            {0, "Depth", "Dpt", "%", 3, 0.5f, 0.f, &bipolarPercentConverter()},
            {1, "Source", "Src", "", 7, 0.f, 0.f, &modSourceConverter(), "---"},
            {2, "Target", "Tgt", "", 7, 0.f, 0.f, &modTargetConverter(), "---"},
            {3, "Active", "Act", "", 3, 1.f, 1.f, &offOnConverter(), "On"},
            {4, "Sync", "Syn", "Note", 7, 0.f, 0.f, &instantNoteValueConverter(), "Instant"},
        });
}

TEST(ModuleTables, VoiceMaster)
{
    expectTable(VoiceMasterParameters(),
                {
                    {0, "Polyphony", "Poly", "Voices", 3, 1.f, 16.f, &polyphonyConverter()},
                    {1, "GlideMode", "GlMod", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                    {2, "Sustain", "Susn", "", 0, 0.f, 0.f, &offOnConverter(), "Off"},
                });
}

TEST(ModuleTables, Distortion)
{
    expectTable(DistortionParameters(),
                {
                    {0, "Amount", "Amt", "%", 3, 0.f, 0.f, &percentConverter()},
                    {1, "Drive", "Drv", "%", 3, 0.f, 0.f, &percentConverter()},
                    {2, "Active", "Act", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                });
}

TEST(ModuleTables, Delay)
{
    const IConverter* note = &noteValueConverter();
    expectTable(DelayParameters(),
                {
                    {0, "Dry/Wet", "D/W", "", 3, 0.5f, 0.f, &ratioConverter(), "50:50"},
                    {1, "FeedBack", "FBa", "%", 3, 0.5f, 50.f, &percentConverter()},
                    {2, "Active", "Act", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                    {3, "L-Time", "LTi", "ms", 3, 0.5f, 750.5f, &delayTimeConverter()},
                    {4, "R-Time", "RTi", "ms", 3, 0.5f, 750.5f, &delayTimeConverter()},
                    {5, "L-Rate", "LRt", "Note", 7, 0.5f, 10.f, note, "1/8"},
                    {6, "R-Rate", "RRt", "Note", 7, 0.5f, 10.f, note, "1/8"},
                    {7, "Sync", "Syn", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
                    {8, "LoCut", "LCt", "Hz", 3, 0.f, 20.f, &loCutConverter()},
                    {9, "HiCut", "HCt", "Hz", 3, 1.f, 22050.f, &hiCutConverter()},
                });
    EXPECT_EQ(note->toString(0.f), "1/64T");
}

std::string withTwoDigits(const char* prefix, int k)
{
    std::string text = prefix;
    if (k < 10) text += '0';
    text += std::to_string(k);
    return text;
}

TEST(ModuleTables, TGate)
{
    // Steps 1..8 of each channel: On, Off, On, Off, On, On, On, Off; the rest Off.
    const bool pattern[8] = {true, false, true, false, true, true, true, false};
    std::vector<std::string> texts; // keeps the row texts alive
    texts.reserve(128);
    std::vector<Row> rows;
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int k = 1; k <= 32; ++k)
        {
            const bool on = k <= 8 && pattern[k - 1];
            texts.push_back(withTwoDigits(channel == 0 ? "StepL" : "StepR", k));
            texts.push_back(withTwoDigits(channel == 0 ? "L" : "R", k));
            rows.push_back({channel * 32 + k - 1, texts[texts.size() - 2].c_str(),
                            texts.back().c_str(), "", 3, on ? 1.f : 0.f, on ? 1.f : 0.f,
                            &offOnConverter(), on ? "On" : "Off"});
        }
    }
    const IConverter* fade = &fadeValueConverter();
    const std::vector<Row> settings = {
        {64, "Mix", "Mix", "%", 3, 1.f, 100.f, &percentConverter()},
        {65, "Speed", "Spd", "Note", 3, 2.f / 23.f, 2.f, &stepSpeedConverter(), "1/32"},
        {66, "Contour", "Ctr", "s", 3, 0.9851451f, 0.004999876f, &contourConverter()},
        {67, "Length", "Lgt", "Steps", 3, 0.2f, 8.f, &stepLengthConverter()},
        {68, "Mode", "Mod", "", 3, 0.f, 0.f, &monoStereoConverter(), "Mono"},
        {69, "Width", "Wdt", "%", 3, 1.f, 100.f, &percentConverter()},
        {70, "FadeIn", "FIn", "Note", 3, 0.f, 0.f, fade, "Instant"},
        {71, "Delay", "Dly", "Note", 3, 0.f, 0.f, fade, "Instant"},
        {72, "Active", "Act", "", 3, 0.f, 0.f, &offOnConverter(), "Off"},
        {73, "Shuffle", "Sfl", "%", 3, 0.f, 0.f, &percentConverter()},
    };
    rows.insert(rows.end(), settings.begin(), settings.end());
    expectTable(TGateParameters(), rows);

    const ParameterTable& table = TGateParameters();
    EXPECT_EQ(table.at(0).name, "StepL01");
    EXPECT_EQ(table.at(8).name, "StepL09");
    EXPECT_EQ(table.at(31).name, "StepL32");
    EXPECT_EQ(table.at(63).shortName, "R32");
    int on = 0;
    for (int index = 0; index < 64; ++index)
        on += table.at(index).defaultValue == 1.f;
    EXPECT_EQ(on, 10);
    // Contour runs downwards: 4 s at normalized 0, 1 ms at 1.
    EXPECT_FLOAT_EQ(table.at(66).converter->toPlain(0.f), 4.f);
    // 4 + (0.001 - 4) in single precision lands within a few ulps of 4 from 1 ms.
    EXPECT_NEAR(table.at(66).converter->toPlain(1.f), 0.001f, 1e-6f);
}

TEST(ModuleTables, KeysRunFromZeroWithoutGaps)
{
    struct Case
    {
        const char* name;
        const ParameterTable& table;
        std::size_t size;
    };
    const Case cases[] = {
        {"MultiOsc", MultiOscParameters(), 15},
        {"Noise", NoiseParameters(), 3},
        {"Mixer", MixerParameters(), 3},
        {"Filter", FilterParameters(), 3},
        {"Amplifier", AmplifierParameters(), 2},
        {"Envelope", EnvelopeParameters(), 8},
        {"Lfo", LfoParameters(), 7},
        {"Matrix", MatrixParameters(), 6},
        {"Slot", SlotParameters(), 5},
        {"VoiceMaster", VoiceMasterParameters(), 3},
        {"Distortion", DistortionParameters(), 3},
        {"Delay", DelayParameters(), 10},
        {"TGate", TGateParameters(), 74},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.size(), c.size);
        int32_t expected = 0;
        for (const auto& [index, spec] : c.table)
        {
            EXPECT_EQ(index, expected++);
            EXPECT_NE(spec.converter, nullptr);
            EXPECT_TRUE(spec.flags == kNoFlags || spec.flags == kAutomatable ||
                        spec.flags == kAutomatableList);
            EXPECT_GE(spec.defaultValue, 0.f);
            EXPECT_LE(spec.defaultValue, 1.f);
        }
    }
}

// Only the rows that hosts should show as menus carry the list flag; other
// list-converter rows are plain automatable switches or choices.
TEST(ModuleTables, ListFlagOnlyWhereGiven)
{
    struct Case
    {
        const char* name;
        const ParameterTable& table;
        std::vector<int32_t> listRows;
    };
    const Case cases[] = {
        {"MultiOsc", MultiOscParameters(), {3}},
        {"Noise", NoiseParameters(), {2}},
        {"Filter", FilterParameters(), {2}},
        {"Envelope", EnvelopeParameters(), {}},
        {"Lfo", LfoParameters(), {1}},
        {"Slot", SlotParameters(), {1, 2, 4}},
        {"VoiceMaster", VoiceMasterParameters(), {}},
        {"Delay", DelayParameters(), {5, 6}},
        {"TGate", TGateParameters(), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> listRows;
        for (const auto& [index, spec] : c.table)
            if (spec.flags & IsList) listRows.push_back(index);
        EXPECT_EQ(listRows, c.listRows);
    }
}

// Tables are reachable while other translation units are still being
// initialised: this one is touched from a static initialiser.
const std::size_t kFilterRowsAtStartUp = FilterParameters().size();
const float kCutoffAtStartUp = FilterParameters().at(0).converter->toPlain(0.5f);

TEST(ModuleTables, UsableDuringStaticInitialisation)
{
    EXPECT_EQ(kFilterRowsAtStartUp, 3u);
    EXPECT_NEAR(kCutoffAtStartUp, 664.0784f, 0.01f);
}

} // namespace
} // namespace Tolvek::Parameter
