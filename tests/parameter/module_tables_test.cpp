#include "parameter/module_tables.h"

#include "parameter/shared_converters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Vantle::Test
{
namespace
{

using namespace Tolvek::Parameter;

// Written out row by row only what saved states and hosts hold on to: the index (the upper
// half of every tag), the texts a host shows (titles, units, the values at both ends of the
// range, which give automation its meaning), the flags (persistence, automation, list) and the
// normalized default. Everything else is checked below as a property of the converters.
struct Row
{
    int32_t index;
    std::string name;
    std::string shortName;
    std::string units;
    int32_t flags;
    float defaultNorm;
    std::string atZero;
    std::string atOne;
};

struct Table
{
    const char* name;
    const ParameterTable& table;
    std::vector<Row> rows;
};

std::string withTwoDigits(const char* prefix, int k)
{
    return prefix + std::string(k < 10 ? "0" : "") + std::to_string(k);
}

std::vector<Row> tGateRows()
{
    // Steps 1..8 of each channel: On, Off, On, Off, On, On, On, Off; the rest Off.
    const bool pattern[8] = {true, false, true, false, true, true, true, false};
    std::vector<Row> rows;
    for (int channel = 0; channel < 2; ++channel)
        for (int k = 1; k <= 32; ++k)
            rows.push_back({channel * 32 + k - 1, withTwoDigits(channel ? "StepR" : "StepL", k),
                            withTwoDigits(channel ? "R" : "L", k), "", 3,
                            k <= 8 && pattern[k - 1] ? 1.f : 0.f, "Off", "On"});
    const std::vector<Row> settings = {
        {64, "Mix", "Mix", "%", 3, 1.f, "0.0", "100.0"},
        {65, "Speed", "Spd", "Note", 3, 2.f / 23.f, "1/128", "1D"},
        {66, "Contour", "Ctr", "s", 3, 0.9851451f, "4.000", "0.001"},
        {67, "Length", "Lgt", "Steps", 3, 0.2f, "2", "32"},
        {68, "Mode", "Mod", "", 3, 0.f, "Mono", "Stereo"},
        {69, "Width", "Wdt", "%", 3, 1.f, "0.0", "100.0"},
        {70, "FadeIn", "FIn", "Note", 3, 0.f, "Instant", "4"},
        {71, "Delay", "Dly", "Note", 3, 0.f, "Instant", "4"},
        {72, "Active", "Act", "", 3, 0.f, "Off", "On"},
        {73, "Shuffle", "Sfl", "%", 3, 0.f, "0.0", "100.0"},
    };
    rows.insert(rows.end(), settings.begin(), settings.end());
    return rows;
}

const std::vector<Table>& allTables()
{
    static const std::vector<Table> tables = {
        {"MultiOsc",
         MultiOscParameters(),
         {
             {0, "Detune", "Dtn", "ct", 3, 0.5f, "-100", "100"},
             {1, "Pitch", "Pit", "st", 3, 0.5f, "-48", "48"},
             {2, "Volume", "Vol", "%", 3, 1.f, "0.0", "100.0"},
             {3, "Wave", "Wav", "", 7, 0.f, "Saw", "Triangle"},
             {4, "Trigger", "Trg", "", 3, 0.f, "Off", "On"},
             {5, "Density", "Dns", "phs", 3, 0.f, "1.00", "9.00"},
             {6, "Spread", "Spr", "ct", 3, 0.f, "0.00", "200.00"},
             {7, "Width", "Wid", "%", 3, 0.f, "0.0", "100.0"},
             {8, "Sync", "Syn", "st", 3, 0.f, "0.0", "48.0"},
             {9, "Sync Mode", "SMo", "", 3, 0.f, "Off", "On"},
             {10, "Pulse Width", "PW", "%", 3, 0.f, "50.0", "99.0"},
             {11, "Unused", "UU", "", 0, 1.f, "Off", "On"},
             {12, "Unused", "UU", "", 0, 1.f, "Off", "On"},
             {13, "Unused", "UU", "", 0, 1.f, "Off", "On"},
             {14, "Active", "Act", "", 3, 1.f, "Off", "On"},
         }},
        {"Noise",
         NoiseParameters(),
         {
             {0, "Volume", "Vol", "%", 3, 1.f, "0.0", "100.0"},
             {1, "Color", "Col", "", 3, 0.5f, "Blue", "Pink"},
             {2, "Active", "Act", "", 7, 1.f, "Off", "On"},
         }},
        {"Mixer",
         MixerParameters(),
         {
             {0, "O1:O2", "1:2", "", 3, 0.5f, "100:0", "0:100"},
             {1, "O1+O2", "1+2", "%", 3, 1.f, "0.0", "100.0"},
             {2, "Noise", "Noi", "%", 3, 0.f, "0.0", "100.0"},
         }},
        {"Filter",
         FilterParameters(),
         {
             {0, "Cutoff", "COf", "Hz", 3, 1.f, "20.0", "22050.0"},
             {1, "Resonance", "Res", "%", 3, 0.f, "0.0", "100.0"},
             {2, "Type", "Typ", "", 7, 0.f, "---", "AnlgBP"},
         }},
        {"Amplifier",
         AmplifierParameters(),
         {
             {0, "Volume", "Vol", "dB", 3, 1.f, "-oo", "0.0"},
             {1, "Pan", "Pan", "%", 3, 0.5f, "-100.0", "100.0"},
         }},
        {"Envelope",
         EnvelopeParameters(),
         {
             {0, "Attack", "Atk", "s", 3, 0.0019338741f, "0.000", "32.000"},
             {1, "Decay", "Dec", "s", 3, 0.f, "0.000", "32.000"},
             {2, "Sustain", "Sus", "%", 3, 1.f, "0.0", "100.0"},
             {3, "Release", "Rel", "s", 3, 0.004821151f, "0.000", "32.000"},
             {4, "Sync", "Syn", "", 3, 0.f, "Off", "On"},
             {5, "Attack*", "At*", "Note", 3, 0.f, "Instant", "4"},
             {6, "Decay*", "De*", "Note", 3, 0.f, "Instant", "4"},
             {7, "Release*", "Re*", "Note", 3, 0.f, "Instant", "4"},
         }},
        {"Lfo",
         LfoParameters(),
         {
             {0, "Rate", "Rt", "Hz", 3, 0.5f, "0.01", "30.00"},
             {1, "Wave", "Wav", "", 7, 0.f, "Sine", "S&H"},
             {2, "Phase", "Ph", "°", 3, 0.f, "0.0", "100.0"},
             {3, "SyncMode", "SynMo", "", 3, 0.f, "Hz", "PPQ"},
             {4, "Rate*", "Rt*", "Note", 3, 0.f, "4", "1/64T"},
             {5, "Trigger", "Trg", "", 3, 0.f, "Off", "On"},
             {6, "Sync", "Syn", "", 3, 0.f, "Off", "On"},
         }},
        {"Matrix",
         MatrixParameters(),
         {
             {0, "PitchBend", "PB", "%", 3, 0.5f, "-100.0", "100.0"},
             {1, "ModWheel", "MW", "", 3, 0.5f, "0.0", "100.0"},
             {2, "PBendRange", "PBR", "st", 3, 1.f / 63.f, "1", "64"},
             {3, "AfterTouch", "AT", "", 3, 0.f, "0.0", "100.0"},
             {4, "GlideTime", "GTi", "s", 3, 0.f, "0.001", "1.000"},
             {5, "AuxIn", "Aux", "", 0, 0.f, "0.001", "1.000"},
         }},
        {"Slot",
         SlotParameters(),
         {
             {0, "Depth", "Dpt", "%", 3, 0.5f, "-100.0", "100.0"},
             {1, "Source", "Src", "", 7, 0.f, "---", "Constant1"},
             {2, "Target", "Tgt", "", 7, 0.f, "---", "Amp.VelAmt"},
             {3, "Active", "Act", "", 3, 1.f, "Off", "On"},
             {4, "Sync", "Syn", "Note", 7, 0.f, "Instant", "4"},
         }},
        {"VoiceMaster",
         VoiceMasterParameters(),
         {
             {0, "Polyphony", "Poly", "Voices", 3, 1.f, "1", "16"},
             {1, "GlideMode", "GlMod", "", 3, 0.f, "Off", "On"},
             {2, "Sustain", "Susn", "", 0, 0.f, "Off", "On"},
         }},
        {"Distortion",
         DistortionParameters(),
         {
             {0, "Amount", "Amt", "%", 3, 0.f, "0.0", "100.0"},
             {1, "Drive", "Drv", "%", 3, 0.f, "0.0", "100.0"},
             {2, "Active", "Act", "", 3, 0.f, "Off", "On"},
         }},
        {"Delay",
         DelayParameters(),
         {
             {0, "Dry/Wet", "D/W", "", 3, 0.5f, "100:0", "0:100"},
             {1, "FeedBack", "FBa", "%", 3, 0.5f, "0.0", "100.0"},
             {2, "Active", "Act", "", 3, 0.f, "Off", "On"},
             {3, "L-Time", "LTi", "ms", 3, 0.5f, "1.0", "1500.0"},
             {4, "R-Time", "RTi", "ms", 3, 0.5f, "1.0", "1500.0"},
             {5, "L-Rate", "LRt", "Note", 7, 0.5f, "1/64T", "4"},
             {6, "R-Rate", "RRt", "Note", 7, 0.5f, "1/64T", "4"},
             {7, "Sync", "Syn", "", 3, 0.f, "Off", "On"},
             {8, "LoCut", "LCt", "Hz", 3, 0.f, "20.0", "1000.0"},
             {9, "HiCut", "HCt", "Hz", 3, 1.f, "1000.0", "22050.0"},
         }},
        {"TGate", TGateParameters(), tGateRows()},
    };
    return tables;
}

TEST(ModuleTables, RowsKeepTheirIndicesTextsFlagsAndDefaults)
{
    for (const Table& t : allTables())
    {
        SCOPED_TRACE(t.name);
        ASSERT_EQ(t.table.size(), t.rows.size());
        auto it = t.table.begin();
        for (const Row& row : t.rows)
        {
            SCOPED_TRACE(row.name);
            const auto& [index, spec] = *it++;
            EXPECT_EQ(index, row.index);
            EXPECT_EQ(spec.name, row.name);
            EXPECT_EQ(spec.shortName, row.shortName);
            EXPECT_EQ(spec.units, row.units);
            EXPECT_EQ(spec.flags, row.flags);
            EXPECT_NEAR(spec.defaultValue, row.defaultNorm, 1e-6f);
            const IConverter& c = *spec.converter;
            EXPECT_EQ(c.toString(c.toPlain(0.f)), row.atZero);
            EXPECT_EQ(c.toString(c.toPlain(1.f)), row.atOne);
        }
    }
}

// The default a host shows and a state falls back to is a value of the parameter: inside its
// range, unchanged by the way to plain and back, and on a step where the parameter is stepped
// (a host would move it to the nearest step).
TEST(ModuleTables, EveryDefaultIsAValueOfItsConverter)
{
    for (const Table& t : allTables())
        for (const auto& [index, spec] : t.table)
        {
            SCOPED_TRACE(std::string(t.name) + " " + spec.name);
            ASSERT_NE(spec.converter, nullptr);
            const IConverter& c = *spec.converter;
            const float plain = c.toPlain(spec.defaultValue);
            const float atZero = c.toPlain(0.f), atOne = c.toPlain(1.f);
            const float low = std::min(atZero, atOne), high = std::max(atZero, atOne);
            EXPECT_GE(plain, low);
            EXPECT_LE(plain, high);
            EXPECT_NEAR(c.toNormalized(plain), spec.defaultValue, 1e-5f);
            const float steps = spec.defaultValue * float(c.stepCount());
            EXPECT_FLOAT_EQ(steps, std::round(steps));
        }
}

// A stepped parameter shows one text of its own per step, so a host's menu holds as many
// entries as the list it was built from; rows flagged as lists are always stepped.
TEST(ModuleTables, SteppedRowsShowOneTextPerStep)
{
    for (const Table& t : allTables())
        for (const auto& [index, spec] : t.table)
        {
            SCOPED_TRACE(std::string(t.name) + " " + spec.name);
            const IConverter& c = *spec.converter;
            if (spec.flags & IsList)
            {
                EXPECT_GT(c.stepCount(), 0);
            }
            if (c.stepCount() == 0) continue;
            std::set<std::string> texts;
            for (int32_t step = 0; step <= c.stepCount(); ++step)
                texts.insert(c.toString(c.toPlain(float(step) / float(c.stepCount()))));
            EXPECT_EQ(texts.size(), std::size_t(c.stepCount()) + 1);
            EXPECT_EQ(texts.count(""), 0u);
        }
}

// Hosts list automatable parameters by name within their module; two alike would be
// indistinguishable there.
TEST(ModuleTables, AutomatableRowsHaveNamesOfTheirOwn)
{
    for (const Table& t : allTables())
    {
        SCOPED_TRACE(t.name);
        std::set<std::string> names, shortNames;
        for (const auto& [index, spec] : t.table)
        {
            if (!(spec.flags & CanAutomate)) continue;
            EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
            EXPECT_TRUE(shortNames.insert(spec.shortName).second) << spec.shortName;
        }
    }
}

// Rows of one range, curve and text share one process-wide converter, and the processors that
// read a converter directly use the one their module's row names.
TEST(ModuleTables, RowsOfOneConfigurationShareOneConverter)
{
    using Signature = std::tuple<int32_t, float, float, float, std::string, std::string>;
    std::map<Signature, const IConverter*> seen;
    for (const Table& t : allTables())
        for (const auto& [index, spec] : t.table)
        {
            SCOPED_TRACE(std::string(t.name) + " " + spec.name);
            const IConverter& c = *spec.converter;
            const Signature signature{c.stepCount(),
                                      c.toPlain(0.f),
                                      c.toPlain(0.3f),
                                      c.toPlain(1.f),
                                      c.toString(c.toPlain(0.f)),
                                      c.toString(c.toPlain(0.3f))};
            const auto [it, first] = seen.emplace(signature, &c);
            EXPECT_EQ(it->second, &c) << "a second instance of one configuration";
        }
    EXPECT_EQ(FilterParameters().at(0).converter, &cutoffConverter());
    EXPECT_EQ(MultiOscParameters().at(8).converter, &oscSyncConverter());
    EXPECT_EQ(AmplifierParameters().at(0).converter, &volumeDbConverter());
}

TEST(ModuleTables, RangeEndsTheModulesRelyOn)
{
    struct Case
    {
        const char* name;
        const ParameterTable& table;
        int32_t index;
        float normalized;
        float plain;
        const char* text;
    };
    const Case cases[] = {
        // Pulse width stops short of a vanishing pulse.
        {"pulse_width_top", MultiOscParameters(), 10, 1.f, 99.f, "99.0"},
        // Contour runs downwards: 4 s at normalized 0, 1 ms at 1.
        {"contour_bottom", TGateParameters(), 66, 0.f, 4.f, "4.000"},
        {"contour_top", TGateParameters(), 66, 1.f, 0.001f, "0.001"},
        // The LFO's note rate runs from the longest note, the delay's from the shortest.
        {"lfo_note_rate_first", LfoParameters(), 4, 0.f, 0.f, "4"},
        {"delay_note_rate_first", DelayParameters(), 5, 0.f, 0.f, "1/64T"},
        {"delay_note_rate_default", DelayParameters(), 5, 0.5f, 10.f, "1/8"},
        {"polyphony_default", VoiceMasterParameters(), 0, 1.f, 16.f, "16"},
        {"pitch_bend_range_default", MatrixParameters(), 2, 1.f / 63.f, 2.f, "2"},
        {"step_speed_default", TGateParameters(), 65, 2.f / 23.f, 2.f, "1/32"},
        {"step_length_default", TGateParameters(), 67, 0.2f, 8.f, "8"},
        {"amp_volume_floor", AmplifierParameters(), 0, 0.f, -96.f, "-oo"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const IConverter& converter = *c.table.at(c.index).converter;
        const float plain = converter.toPlain(c.normalized);
        // 4 + (0.001 - 4) in single precision lands within a few ulps of 4 from 1 ms.
        EXPECT_NEAR(plain, c.plain, 1e-6f * std::max(1.f, std::abs(c.plain)));
        EXPECT_EQ(converter.toString(plain), c.text);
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
} // namespace Vantle::Test
