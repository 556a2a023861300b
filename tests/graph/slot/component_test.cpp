/*
 * Tests how a slot component turns modulation list entries into pin ids, how a FixComponent stores
 * a fixed route, and how fixed routes and user slots move target pins on a probe voice. It also
 * checks that a fully patched voice allocates nothing while notes start and run. Each voice test
 * sets parameters by plain value through ProbeVoice and drives notes and events through its
 * driver. It writes probe module outputs directly, runs the voice, and then reads target pin
 * values back from the matrix processor.
 */
#include "graph/slot/component.h"

#include "graph/slot/pin_tables.h"
#include "parameter/module_tables.h"
#include "tests/graph/voice_fixture.h"
#include "tests/support/allocation_counter.h"

#include "pluginterfaces/vst/ivstnoteexpression.h"

#include <gtest/gtest.h>

using namespace Vantle::Test;
using Tolvek::AudioCore::makeId;
using Vantle::Slot::ModSourcePinTable;
using Vantle::Slot::ModTargetPinTable;

namespace
{

// One expected mapping: a list entry's text, and the pin and module that makeId combines into the
// id pinId must return for that entry's index.
struct PinRow
{
    const char* entry;
    int32_t pin, module;
};

} // namespace

TEST(SlotPinTables, EveryListEntryNamesItsPin)
{
    const PinRow sources[] = {
        {"KeyTrack", 1, 9},   {"Velocity", 0, 9},     {"PitchBend", 2, 9},      {"ModWheel", 3, 9},
        {"AfterTouch", 5, 9}, {"PolyPressure", 4, 9}, {"NoteExprCustom", 9, 9}, {"AmpEnv", 0, 4},
        {"FilterEnv", 0, 5},  {"ModEnv", 0, 29},      {"Lfo1", 0, 7},           {"Lfo2", 0, 11},
        {"Constant1", 10, 9},
    };
    const PinRow targets[] = {
        {"Osc1.Pitch", 1, 1},     {"Osc1.Width", 4, 1},     {"Osc1.Density", 2, 1},
        {"Osc1.Spread", 3, 1},    {"Osc2.Pitch", 1, 2},     {"Osc2.Width", 4, 2},
        {"Osc2.Density", 2, 2},   {"Osc2.Spread", 3, 2},    {"Osc2.Sync", 5, 2},
        {"Noise.Color", 1, 3},    {"Filter.Cutoff", 0, 6},  {"Filter.Reso", 1, 6},
        {"Filter.EnvAmt", 0, 22}, {"Filter.KeyTrk", 0, 32}, {"Lfo1.Speed", 0, 7},
        {"Lfo2.Speed", 0, 11},    {"Lfo1.Speed*", 1, 7},    {"Lfo2.Speed*", 1, 11},
        {"Slot1.Depth", 0, 23},   {"Slot2.Depth", 0, 24},   {"Slot3.Depth", 0, 25},
        {"Slot4.Depth", 0, 26},   {"Slot5.Depth", 0, 27},   {"Slot6.Depth", 0, 28},
        {"Slot7.Depth", 0, 30},   {"Slot8.Depth", 0, 31},   {"Mixer.O1:O2", 0, 10},
        {"Mixer.O1+O2", 1, 10},   {"Mixer.Noise", 2, 10},   {"Amp.Volume", 0, 8},
        {"Amp.Pan", 1, 8},        {"Amp.VelAmt", 0, 21},
    };
    // A const, default-built Component is enough here, so the index-to-pin lookup does not depend
    // on parameter state.
    const Vantle::Slot::Component slot;
    for (const PinRow& row : sources)
    {
        SCOPED_TRACE(row.entry);
        // indexOf returns -1 for text that is not in the list, and "---" sits at index 0, so the
        // ASSERT_GT catches a renamed entry as well as the dash.
        const int32_t index = indexOf(Tolvek::Parameter::ModSourceList(), row.entry);
        ASSERT_GT(index, 0);
        EXPECT_EQ(slot.pinId(index, Mod::kSource), makeId(row.pin, row.module));
    }
    for (const PinRow& row : targets)
    {
        SCOPED_TRACE(row.entry);
        const int32_t index = indexOf(Tolvek::Parameter::ModTargetList(), row.entry);
        ASSERT_GT(index, 0);
        EXPECT_EQ(slot.pinId(index, Mod::kTarget), makeId(row.pin, row.module));
    }
    // "---" and indices outside the lists name no pin.
    for (int32_t index : {0, -1, 14})
        EXPECT_EQ(slot.pinId(index, Mod::kSource), 0) << index;
    // 14 and 33 are one more than the 13 source rows and 32 target rows tabled above.
    for (int32_t index : {0, -1, 33})
        EXPECT_EQ(slot.pinId(index, Mod::kTarget), 0) << index;
}

TEST(FixComponent, SetFixedRouteStoresThePinsAndTheDepth)
{
    // The route is built as module 14 with the slot parameter set, so plainValue can read its
    // depth back as a parameter.
    auto route = makeModule<Vantle::Slot::FixComponent>(14, Tolvek::Parameter::SlotParameters());
    route->setFixedRoute(makeId(0, 4), makeId(0, 8), 1.f);
    // makeId(0, 4) compares equal to 4, so a pin of 0 leaves only the module number in the id.
    EXPECT_EQ(route->pinId(0, Mod::kSource), 4);
    EXPECT_EQ(route->pinId(0, Mod::kTarget), 8);
    EXPECT_EQ(route->pinId(7, Mod::kTarget), 8) << "the index is ignored";
    // A depth of 1 passed to setFixedRoute reads back as a plain value of 100, a percentage.
    EXPECT_EQ(route->plainValue(Mod::Slot::Param::kDepth), 100.f);

    // A second call replaces the first route. With source makeId(0, 9) and depth 0.5, the test
    // expects the plain depth to read 0.
    route->setFixedRoute(makeId(0, 9), makeId(0, 8), 0.5f);
    EXPECT_EQ(route->plainValue(Mod::Slot::Param::kDepth), 0.f);
}

TEST(SlotRoutes, FixedRoutesCarryTheirSourcesAtTheirDepth)
{
    ProbeVoice voice;
    // Bend range 2 with the bend at its full plain 100 gives the two semitones of bend counted
    // below.
    voice.setPlain(Id::kModMatrix, Mod::Matrix::Param::kBendRange, 2.f);
    voice.setPlain(Id::kModMatrix, Mod::Matrix::Param::kPitchBend, 100.f);
    voice.module<EnvelopeProbe>(Id::kAmpEnv).output[0] = 0.3f;
    // Note 76 is the "Key 12/64" term below: (76 - 64) / 64.
    voice.driver.noteOn(76, 0.5f);
    voice.driver.send(noteExpressionEvent(Steinberg::Vst::kTuningTypeID, 0.75));
    voice.driver.run();

    // Key 12/64 + two semitones of bend + 60 semitones of tuning (0.75 is half
    // way from the centre to +120 semitones), in key units.
    const float pitch = 12.f / 64.f + 2.f / 64.f + 60.f / 64.f;
    // Both oscillators expect the same sum, so the fixed pitch routes feed the key, bend and
    // tuning to each of them.
    EXPECT_FLOAT_EQ(voice.target(Mod::OscillatorPin::kPitch, Id::kOsc1), pitch);
    EXPECT_FLOAT_EQ(voice.target(Mod::OscillatorPin::kPitch, Id::kOsc2), pitch);
    // Amp envelope at 100 %, velocity at 0 %, expression volume 1.
    EXPECT_FLOAT_EQ(voice.target(Mod::AmplifierPin::kVolume, Id::kAmp), 0.3f);

    // "VELAMT" at 100 %: velocity 0.5 halves the volume.
    voice.setPlain(Id::kVelocityToAmpVolume, Mod::Slot::Param::kDepth, 100.f);
    voice.driver.run();
    // 0.3 from the envelope times velocity 0.5 gives 0.15.
    EXPECT_FLOAT_EQ(voice.target(Mod::AmplifierPin::kVolume, Id::kAmp), 0.15f);

    // Key track to cutoff at 0 % adds nothing.
    EXPECT_EQ(voice.target(Mod::FilterPin::kCutoff, Id::kFilter), 0.f);
}

// At depth 100 a user slot maps the bipolar LFO range -1..1 onto width 0..1, as (lfo + 1) / 2: -1
// gives 0, 0 gives 0.5, and 1 gives 1.
TEST(SlotRoutes, UserSlotsConvertPolarityByTheirListEntries)
{
    struct Case
    {
        float lfo, expectedWidth;
    };
    const Case cases[] = {{-1.f, 0.f}, {0.f, 0.5f}, {1.f, 1.f}};
    ProbeVoice voice;
    voice.setSlot(Id::kSlot3, "Lfo1", "Osc1.Width", 100.f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lfo);
        // The probe's output is written before the run, so the slot reads this value during the
        // run.
        voice.module<LfoProbe>(Id::kLfo1).output[0] = c.lfo;
        voice.driver.noteOn(60);
        voice.driver.run();
        EXPECT_FLOAT_EQ(voice.target(Mod::OscillatorPin::kWidth, Id::kOsc1), c.expectedWidth);
    }
}

TEST(SlotRoutes, DashEntriesHaveNoEffect)
{
    struct Case
    {
        const char* source;
        const char* target;
    };
    // A dash on either side, or on both, must leave the slot unconnected even at depth -100.
    const Case cases[] = {{"---", "Amp.Volume"}, {"Constant1", "---"}, {"---", "---"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        // A fresh voice per case keeps one case's routing from reaching the next.
        ProbeVoice voice;
        voice.setSlot(Id::kSlot1, c.source, c.target, -100.f);
        voice.module<EnvelopeProbe>(Id::kAmpEnv).output[0] = 1.f;
        voice.driver.noteOn(60);
        voice.driver.run();
        EXPECT_FALSE(voice.slot(Id::kSlot1).isConnected());
        // The amp envelope probe is forced to 1, so a volume of exactly 1 shows that nothing else
        // was added.
        EXPECT_EQ(voice.target(Mod::AmplifierPin::kVolume, Id::kAmp), 1.f);
    }
}

TEST(SlotRoutes, DepthTargetsMoveTheRouteDepthsByTwoHundredPercentPerUnit)
{
    struct Case
    {
        const char* target;
        int32_t route;
        float modWheel, expectedAmount;
    };
    // The cases fit twice the wheel value capped at 1. 0.25 gives 0.5, 0.1 gives 0.2, and 0.75
    // would give 1.5 but is held at 1.
    const Case cases[] = {
        {"Amp.VelAmt", Id::kVelocityToAmpVolume, 0.25f, 0.5f},
        {"Amp.VelAmt", Id::kVelocityToAmpVolume, 0.75f, 1.f},
        {"Filter.EnvAmt", Id::kFilterEnvToCutoff, 0.1f, 0.2f},
        {"Filter.KeyTrk", Id::kKeyTrackToCutoff, 1.f, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.modWheel));
        ProbeVoice voice;
        // The mod wheel parameter takes a plain percentage, so the 0..1 wheel value is scaled by
        // 100.
        voice.setPlain(Id::kModMatrix, Mod::Matrix::Param::kModWheel, 100.f * c.modWheel);
        voice.setSlot(Id::kSlot2, "ModWheel", c.target, 100.f);
        voice.driver.noteOn(60);
        // The routes run before the user slots, so they act one run later.
        voice.driver.run();
        voice.driver.run();
        // The tolerance absorbs float rounding from the percentage scaling.
        EXPECT_NEAR(voice.slot(c.route).amount, c.expectedAmount, 1e-6f);
    }
}

// The slots cover every kind of target, including depth targets. Slot 3 drives Slot1.Depth, and
// Slot 8 drives its own depth from Constant1.
TEST(SlotRealtime, AFullVoiceDoesNotAllocateAtNoteOnOrWhileRunning)
{
    ProbeVoice voice;
    voice.setSlot(Id::kSlot1, "Lfo1", "Osc1.Pitch", 20.f);
    voice.setSlot(Id::kSlot2, "ModWheel", "Amp.VelAmt", 50.f);
    voice.setSlot(Id::kSlot3, "AmpEnv", "Slot1.Depth", -40.f);
    voice.setSlot(Id::kSlot4, "Velocity", "Filter.Cutoff", 70.f);
    voice.setSlot(Id::kSlot5, "PolyPressure", "Amp.Volume", 100.f);
    voice.setSlot(Id::kSlot6, "Lfo2", "Mixer.O1:O2", 30.f);
    voice.setSlot(Id::kSlot7, "KeyTrack", "Osc2.Sync", 10.f);
    voice.setSlot(Id::kSlot8, "Constant1", "Slot8.Depth", 5.f);
    voice.setPlain(Id::kSlot1, Mod::Slot::Param::kSync, 14.f);
    // One note and one run happen before the counter exists, so any allocation made while first
    // setting up the routes is not counted.
    voice.driver.noteOn(60);
    voice.driver.run();

    // The counter covers every allocation from here to the final check, across eight notes, each
    // with pressure and glide events, many runs and a note-off.
    AllocationCounter counter;
    for (int16_t note = 48; note < 56; ++note)
    {
        voice.driver.noteOn(note, 0.7f);
        voice.driver.send(polyPressureEvent(0.4f));
        voice.driver.send(glideEvent(0.2f));
        for (int i = 0; i < 50; ++i)
            voice.driver.run();
        voice.driver.send(noteOffEvent(note));
        voice.driver.run(32);
    }
    EXPECT_EQ(counter.count(), 0u);
}
